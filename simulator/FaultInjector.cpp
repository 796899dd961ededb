#include "FaultInjector.h"

#include <QJsonArray>

namespace {
const QList<QPair<QString, FaultRule::Kind>> KINDS = {
    { "status", FaultRule::Kind::Status },
    { "close", FaultRule::Kind::Close },
    { "cut", FaultRule::Kind::Cut },
    { "hang", FaultRule::Kind::Hang },
    { "delay", FaultRule::Kind::Delay },
    { "empty", FaultRule::Kind::Empty },
    { "badjson", FaultRule::Kind::BadJson },
};
}

QJsonObject FaultRule::toJson() const
{
    QString name;
    for (const auto &k : KINDS)
        if (k.second == kind)
            name = k.first;
    QJsonObject o { { "kind", name }, { "count", remaining }, { "path", pathPrefix }, { "apply", apply } };
    if (!method.isEmpty())
        o.insert("method", method);
    if (kind == Kind::Status)
        o.insert("status", status);
    if (kind == Kind::Delay)
        o.insert("ms", delayMs);
    return o;
}

std::optional<FaultRule> FaultRule::fromJson(const QJsonObject &o, QString *error)
{
    FaultRule r;
    const QString kind = o.value("kind").toString().toLower();
    bool known = false;
    for (const auto &k : KINDS) {
        if (k.first == kind) {
            r.kind = k.second;
            known = true;
        }
    }
    if (!known) {
        *error = "unknown fault kind \"" + kind + "\" (status, close, cut, hang, delay, empty, badjson)";
        return std::nullopt;
    }
    r.status = o.value("status").toInt(503);
    r.delayMs = o.value("ms").toInt(0);
    r.remaining = o.value("count").toInt(1);
    r.pathPrefix = o.value("path").toString();
    r.method = o.value("method").toString().toUpper();
    r.apply = o.value("apply").toBool(false);
    if (r.kind == Kind::Status && (r.status < 100 || r.status > 599)) {
        *error = "fault status must be 100..599";
        return std::nullopt;
    }
    if (r.kind == Kind::Delay && r.delayMs <= 0) {
        *error = "a delay fault needs \"ms\" above 0";
        return std::nullopt;
    }
    if (r.remaining == 0 || r.remaining < -1) {
        *error = "fault count must be positive, or -1 for ever";
        return std::nullopt;
    }
    return r;
}

std::optional<FaultRule> FaultRule::fromText(const QString &text, QString *error)
{
    QJsonObject o;
    const QStringList parts = text.split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString key = parts[i].section('=', 0, 0).trimmed().toLower();
        const QString value = parts[i].section('=', 1).trimmed();
        const bool hasValue = parts[i].contains('=');
        if (i == 0) {
            o.insert("kind", key);
            if (key == "status" && hasValue)
                o.insert("status", value.toInt());
            else if (key == "delay" && hasValue)
                o.insert("ms", value.toInt());
        } else if (key == "count") {
            o.insert("count", value == "all" ? -1 : value.toInt());
        } else if (key == "path") {
            o.insert("path", value);
        } else if (key == "method") {
            o.insert("method", value);
        } else if (key == "apply") {
            o.insert("apply", !hasValue || value == "true" || value == "1");
        } else if (key == "ms") {
            o.insert("ms", value.toInt());
        } else if (key == "status") {
            o.insert("status", value.toInt());
        } else {
            *error = "unknown fault option \"" + key + "\" in \"" + text + "\"";
            return std::nullopt;
        }
    }
    return fromJson(o, error);
}

std::optional<FaultRule> FaultInjector::take(const QString &method, const QString &path)
{
    for (int i = 0; i < m_rules.size(); ++i) {
        FaultRule &r = m_rules[i];
        if (!path.startsWith(r.pathPrefix) || (!r.method.isEmpty() && r.method != method))
            continue;
        const FaultRule taken = r;
        if (r.remaining > 0 && --r.remaining == 0)
            m_rules.removeAt(i);
        return taken;
    }
    return std::nullopt;
}
