#pragma once
// Scripted misbehaviour. Each rule matches requests by path prefix (all API and dashboard
// requests when empty) and is used up after a number of matches; the first live rule that
// matches a request decides what happens to it. Control requests are never affected, so a
// test can always take its faults back.
//
// "close" drops the connection before any byte of an answer; QNetworkAccessManager then
// resends the request by itself (up to three more times), so each attempt uses one count.
// "cut" sends a 200 status line and headers, then a part of the body, then closes: a broken
// transfer that clients report at once instead of resending.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

struct FaultRule
{
    enum class Kind { Status, Close, Cut, Hang, Delay, Empty, BadJson };
    Kind kind = Kind::Status;
    int status = 503; // Kind::Status
    int delayMs = 0; // Kind::Delay
    int remaining = 1; // -1: never used up
    QString pathPrefix; // matched against the request path, e.g. "/1.0/orders/accept"
    QString method; // optional, e.g. "PUT"
    bool apply = false; // Close/Empty/BadJson: carry the request out before failing it

    QJsonObject toJson() const;
    // {"kind": "status"|"close"|"cut"|"hang"|"delay"|"empty"|"badjson", "status": 503, "ms": 1500,
    //  "count": 2 (-1 for ever), "path": "/1.0/orders", "method": "PUT", "apply": false}
    static std::optional<FaultRule> fromJson(const QJsonObject &o, QString *error);
    // Command-line form: "kind[=value][,count=N][,path=P][,method=M][,apply]",
    // e.g. "status=503,count=2,path=/1.0/orders/menu", "delay=1500", "close,apply".
    static std::optional<FaultRule> fromText(const QString &text, QString *error);
};

class FaultInjector
{
public:
    void add(const FaultRule &rule) { m_rules.append(rule); }
    void clear() { m_rules.clear(); }
    QList<FaultRule> rules() const { return m_rules; }

    // The rule that takes this request, already counted; nullopt when none does.
    std::optional<FaultRule> take(const QString &method, const QString &path);

private:
    QList<FaultRule> m_rules;
};
