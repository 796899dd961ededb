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
//
// Besides the scripted rules, a seeded random mode ("chaos") faults a share of the requests
// that no scripted rule takes, with a rate per fault kind and per path prefix.

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

struct FaultRule
{
    enum class Kind { Status, Close, Cut, Hang, Delay, Empty, BadJson, Endless, Huge, Trickle };
    // The hostile kinds: Endless, a 200 whose chunked body never ends; Huge, a 200 announcing
    // `bytes` of body and sending them; Trickle, a 200 sending one byte every `delayMs`.
    static constexpr qint64 DEFAULT_HUGE_BYTES = 200'000'000;
    static constexpr int DEFAULT_TRICKLE_MS = 5000;
    Kind kind = Kind::Status;
    int status = 503; // Kind::Status
    int delayMs = 0; // Kind::Delay, Kind::Trickle
    qint64 bytes = DEFAULT_HUGE_BYTES; // Kind::Huge
    int remaining = 1; // -1: never used up
    QString pathPrefix; // matched against the request path, e.g. "/1.0/orders/accept"
    QString method; // optional, e.g. "PUT"
    bool apply = false; // Close/Cut/Hang/Empty/BadJson: carry the request out before failing it
    QString chaosKind; // the random kind that made this fault (ChaosRule::KINDS); empty: scripted

    QJsonObject toJson() const;
    // {"kind": "status"|"close"|"cut"|"hang"|"delay"|"empty"|"badjson"|"endless"|"huge"|"trickle",
    //  "status": 503, "ms": 1500, "bytes": 200000000, "count": 2 (-1 for ever),
    //  "path": "/1.0/orders", "method": "PUT", "apply": false}
    static std::optional<FaultRule> fromJson(const QJsonObject &o, QString *error);
    // Command-line form: "kind[=value][,count=N][,path=P][,method=M][,apply]",
    // e.g. "status=503,count=2,path=/1.0/orders/menu", "delay=1500", "close,apply",
    // "huge=500000000", "trickle=5000".
    static std::optional<FaultRule> fromText(const QString &text, QString *error);
};

// The chances of each random fault kind on the requests below one path prefix.
struct ChaosRule
{
    // The kinds by name: reset (connection dropped before the answer), cut, hang, delay
    // (answered after delayMs), "500", "429", "401", empty (200 without a body), badjson.
    static const QStringList KINDS;
    // Past the client's 10-second timeout, so the client gives up on an action carried out.
    static constexpr int DEFAULT_DELAY_MS = 11000;

    QString pathPrefix; // empty: every API and dashboard request
    QMap<QString, double> rates; // kind name -> chance per request; at most 1 in all
    double applyShare = 0.5; // of reset, cut, hang, empty and badjson: carried out first
    int delayMs = DEFAULT_DELAY_MS;

    QJsonObject toJson() const;
    // {"path": "/1.0/orders/accept", "rates": {"reset": 0.05, "500": 0.02}, "apply": 0.5,
    //  "delay_ms": 11000}
    static std::optional<ChaosRule> fromJson(const QJsonObject &o, QString *error);
    // Command-line form: "kind=rate,...[,path=P][,apply=share][,delay-ms=N]",
    // e.g. "reset=0.05,500=0.02,path=/1.0/orders/accept".
    static std::optional<ChaosRule> fromText(const QString &text, QString *error);
};

class FaultInjector
{
public:
    void add(const FaultRule &rule) { m_rules.append(rule); }
    void clear() { m_rules.clear(); }
    QList<FaultRule> rules() const { return m_rules; }

    // Random faults from `rules` (the first rule whose prefix matches decides), drawn from
    // `seed`. The draw for a request depends only on the seed, its method and path, and how
    // often that method and path came before, so the same seed replays the same faults for
    // the same requests whatever the timing between them. Empty rules: chaos off.
    void setChaos(quint64 seed, const QList<ChaosRule> &rules);
    bool chaosOn() const { return !m_chaos.isEmpty(); }
    quint64 chaosSeed() const { return m_chaosSeed; }
    QList<ChaosRule> chaosRules() const { return m_chaos; }
    // Faults the random mode has injected since it was set, by kind name.
    QMap<QString, int> chaosInjected() const { return m_chaosInjected; }

    // The rule that takes this request, already counted: a scripted one first, else a
    // random one; nullopt when none does.
    std::optional<FaultRule> take(const QString &method, const QString &path);

private:
    std::optional<FaultRule> drawChaos(const QString &method, const QString &path);

    QList<FaultRule> m_rules;
    QList<ChaosRule> m_chaos;
    quint64 m_chaosSeed = 0;
    QHash<QString, quint64> m_chaosSeen; // "METHOD path" -> requests so far
    QMap<QString, int> m_chaosInjected;
};
