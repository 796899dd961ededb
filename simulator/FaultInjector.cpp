/*
 * Picks at most one fault per request, either from scripted rules or from a seeded random draw.
 * Rules arrive as JSON or as command-line text; the text forms are turned into the JSON form
 * first, so defaults and range checks live in the two fromJson() functions. take() walks the
 * scripted rules in the order they were added and uses up the one that matches; when none does,
 * drawChaos() may make a one-off rule. The result only describes the fault, and the caller has to
 * carry it out.
 */
#include "FaultInjector.h"

#include <QJsonArray>

#include <algorithm>

namespace {
// Serves both directions, name to kind in fromJson() and kind to name in toJson(). A kind missing
// here would be written with an empty name and could not be read back.
const QList<QPair<QString, FaultRule::Kind>> KINDS = {
    { "status", FaultRule::Kind::Status },
    { "close", FaultRule::Kind::Close },
    { "cut", FaultRule::Kind::Cut },
    { "hang", FaultRule::Kind::Hang },
    { "delay", FaultRule::Kind::Delay },
    { "empty", FaultRule::Kind::Empty },
    { "badjson", FaultRule::Kind::BadJson },
    { "endless", FaultRule::Kind::Endless },
    { "huge", FaultRule::Kind::Huge },
    { "trickle", FaultRule::Kind::Trickle },
};
}

// Uses the member names that fromJson() reads, so a listed rule can be given back as input. The
// count is what is left, not what was first set.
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
    if (kind == Kind::Delay || kind == Kind::Trickle)
        o.insert("ms", delayMs);
    if (kind == Kind::Huge)
        o.insert("bytes", bytes);
    if (!chaosKind.isEmpty())
        o.insert("chaos", chaosKind);
    return o;
}

// Members that are missing or of the wrong type fall back to their defaults. Only an unknown kind
// or an out-of-range value gives nullopt, with the reason in *error, which must not be null.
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
        *error = "unknown fault kind \"" + kind
            + "\" (status, close, cut, hang, delay, empty, badjson, endless, huge, trickle)";
        return std::nullopt;
    }
    r.status = o.value("status").toInt(503);
    // A delay without "ms" gets 0 and is refused below, while a trickle falls back to 5000.
    r.delayMs = o.value("ms").toInt(r.kind == Kind::Trickle ? DEFAULT_TRICKLE_MS : 0);
    r.bytes = o.value("bytes").toInteger(DEFAULT_HUGE_BYTES);
    r.remaining = o.value("count").toInt(1);
    r.pathPrefix = o.value("path").toString();
    // take() compares methods exactly, hence the upper case.
    r.method = o.value("method").toString().toUpper();
    r.apply = o.value("apply").toBool(false);
    if (r.kind == Kind::Status && (r.status < 100 || r.status > 599)) {
        *error = "fault status must be 100..599";
        return std::nullopt;
    }
    if ((r.kind == Kind::Delay || r.kind == Kind::Trickle) && r.delayMs <= 0) {
        *error = "a delay or trickle fault needs \"ms\" above 0";
        return std::nullopt;
    }
    if (r.kind == Kind::Huge && r.bytes <= 0) {
        *error = "a huge fault needs \"bytes\" above 0";
        return std::nullopt;
    }
    // take() removes a rule only when its count falls from 1 to 0, so one that started at 0 would
    // never be used up.
    if (r.remaining == 0 || r.remaining < -1) {
        *error = "fault count must be positive, or -1 for ever";
        return std::nullopt;
    }
    return r;
}

// The first part is the kind, the rest are options: "status=503,count=2" becomes kind "status",
// status 503 and count 2. A number that cannot be read becomes 0, which fromJson() refuses for the
// kinds that use it.
std::optional<FaultRule> FaultRule::fromText(const QString &text, QString *error)
{
    QJsonObject o;
    const QStringList parts = text.split(',', Qt::SkipEmptyParts);
    for (int i = 0; i < parts.size(); ++i) {
        const QString key = parts[i].section('=', 0, 0).trimmed().toLower();
        // Takes all text after the first '=', so a path may hold more of them.
        const QString value = parts[i].section('=', 1).trimmed();
        const bool hasValue = parts[i].contains('=');
        if (i == 0) {
            o.insert("kind", key);
            if (key == "status" && hasValue)
                o.insert("status", value.toInt());
            else if ((key == "delay" || key == "trickle") && hasValue)
                o.insert("ms", value.toInt());
            else if (key == "huge" && hasValue)
                o.insert("bytes", value.toLongLong());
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

// An earlier broad rule hides later ones until it is used up. With counts 2 and then -1 on the
// same path, two requests go to the first rule and the rest to the second.
std::optional<FaultRule> FaultInjector::take(const QString &method, const QString &path)
{
    for (int i = 0; i < m_rules.size(); ++i) {
        FaultRule &r = m_rules[i];
        if (!path.startsWith(r.pathPrefix) || (!r.method.isEmpty() && r.method != method))
            continue;
        // Copied before counting, because removeAt() invalidates r. The copy still shows the count
        // from before this request.
        const FaultRule taken = r;
        if (r.remaining > 0 && --r.remaining == 0)
            m_rules.removeAt(i);
        return taken;
    }
    return drawChaos(method, path);
}

// A name without its own branch in drawChaos() is read there as an HTTP status number, as "500",
// "429" and "401" are.
const QStringList ChaosRule::KINDS
    = { "reset", "cut", "hang", "delay", "500", "429", "401", "empty", "badjson" };

QJsonObject ChaosRule::toJson() const
{
    QJsonObject r;
    for (auto it = rates.begin(); it != rates.end(); ++it)
        r.insert(it.key(), it.value());
    return { { "path", pathPrefix }, { "rates", r }, { "apply", applyShare }, { "delay_ms", delayMs } };
}

std::optional<ChaosRule> ChaosRule::fromJson(const QJsonObject &o, QString *error)
{
    ChaosRule c;
    c.pathPrefix = o.value("path").toString();
    c.applyShare = o.value("apply").toDouble(0.5);
    c.delayMs = o.value("delay_ms").toInt(DEFAULT_DELAY_MS);
    const QJsonObject rates = o.value("rates").toObject();
    double total = 0;
    for (auto it = rates.begin(); it != rates.end(); ++it) {
        if (!KINDS.contains(it.key())) {
            *error = "unknown chaos kind \"" + it.key() + "\" (" + KINDS.join(", ") + ")";
            return std::nullopt;
        }
        // A value that is not a number becomes -1 and fails the range check.
        const double rate = it.value().toDouble(-1);
        if (rate < 0 || rate > 1) {
            *error = "chaos rate of " + it.key() + " must be 0..1";
            return std::nullopt;
        }
        c.rates.insert(it.key(), rate);
        total += rate;
    }
    // drawChaos() lays the rates side by side on the range 0 to 1, so together they must fit. The
    // margin forgives floating-point error in a sum meant to be 1.
    if (c.rates.isEmpty() || total > 1.0 + 1e-9) {
        *error = "a chaos rule needs rates that add up to at most 1";
        return std::nullopt;
    }
    if (c.applyShare < 0 || c.applyShare > 1 || c.delayMs <= 0) {
        *error = "chaos \"apply\" must be 0..1 and \"delay_ms\" above 0";
        return std::nullopt;
    }
    return c;
}

std::optional<ChaosRule> ChaosRule::fromText(const QString &text, QString *error)
{
    QJsonObject o, rates;
    for (const QString &part : text.split(',', Qt::SkipEmptyParts)) {
        const QString key = part.section('=', 0, 0).trimmed().toLower();
        const QString value = part.section('=', 1).trimmed();
        bool ok = true;
        if (key == "path")
            o.insert("path", value);
        else if (key == "apply")
            o.insert("apply", value.toDouble(&ok));
        else if (key == "delay-ms")
            o.insert("delay_ms", value.toInt(&ok));
        else
            rates.insert(key, value.toDouble(&ok));
        // ok stays true for a path, so the test for '=' is what refuses a bare "path".
        if (!ok || !part.contains('=')) {
            *error = "chaos option \"" + part + "\" needs a number, e.g. reset=0.05";
            return std::nullopt;
        }
    }
    o.insert("rates", rates);
    return fromJson(o, error);
}

namespace {
// splitmix64's finaliser: spreads every input bit over the whole result.
quint64 mix(quint64 x)
{
    x += 0x9e3779b97f4a7c15ULL;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ULL;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebULL;
    return x ^ (x >> 31);
}

// FNV-1a: the same value in every process (qHash may be seeded per process).
quint64 textHash(const QString &text)
{
    quint64 h = 0xcbf29ce484222325ULL;
    for (const char c : text.toUtf8())
        h = (h ^ quint8(c)) * 0x100000001b3ULL;
    return h;
}

// Keeps the top 53 bits, as many as a double holds exactly. The result can be 0 but never 1, so a
// rate of 1 hits every time.
double unitInterval(quint64 bits)
{
    return double(bits >> 11) * 0x1.0p-53;
}
} // namespace

// The counters restart as well, so the same seed and rules replay from the first request. Scripted
// rules stay.
void FaultInjector::setChaos(quint64 seed, const QList<ChaosRule> &rules)
{
    m_chaos = rules;
    m_chaosSeed = seed;
    m_chaosSeen.clear();
    m_chaosInjected.clear();
}

std::optional<FaultRule> FaultInjector::drawChaos(const QString &method, const QString &path)
{
    const auto rule = std::find_if(m_chaos.cbegin(), m_chaos.cend(),
        [&path](const ChaosRule &c) { return path.startsWith(c.pathPrefix); });
    if (rule == m_chaos.cend())
        return std::nullopt;
    const QString key = method + ' ' + path;
    // Counts requests that end up without a fault too; otherwise a repeated request would get the
    // same draw for ever.
    const quint64 seen = m_chaosSeen[key]++;
    const quint64 draw = mix(m_chaosSeed ^ mix(textHash(key) ^ mix(seen)));
    double u = unitInterval(draw);
    QString kind;
    // Each rate is a slice, taken in key order. With "500" at 0.02 and "reset" at 0.05, a draw of
    // 0.03 misses the first, drops to 0.01 and picks "reset"; 0.08 picks nothing.
    for (auto it = rule->rates.cbegin(); it != rule->rates.cend() && kind.isEmpty(); ++it) {
        if (u < it.value())
            kind = it.key();
        u -= it.value();
    }
    if (kind.isEmpty())
        return std::nullopt;
    ++m_chaosInjected[kind];

    FaultRule f;
    f.chaosKind = kind;
    f.pathPrefix = rule->pathPrefix;
    // Mixed once more, because u has already chosen the kind and using it again would tie the two
    // decisions together.
    f.apply = unitInterval(mix(draw)) < rule->applyShare;
    if (kind == "reset")
        f.kind = FaultRule::Kind::Close;
    else if (kind == "cut")
        f.kind = FaultRule::Kind::Cut;
    else if (kind == "hang")
        f.kind = FaultRule::Kind::Hang;
    else if (kind == "empty")
        f.kind = FaultRule::Kind::Empty;
    else if (kind == "badjson")
        f.kind = FaultRule::Kind::BadJson;
    else if (kind == "delay") {
        f.kind = FaultRule::Kind::Delay;
        f.delayMs = rule->delayMs;
        f.apply = true; // a late answer is an answer to what was done
    } else {
        f.kind = FaultRule::Kind::Status;
        f.status = kind.toInt();
        f.apply = false; // an error answer is one for a request not carried out
    }
    return f;
}
