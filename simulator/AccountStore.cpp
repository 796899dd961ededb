/*
 * Keeps the known accounts in one list and answers who a request belongs to. Accounts enter
 * through add, straight from a caller or parsed from a colon-separated text or a JSON file, and
 * lookups scan the list from the front, so the earliest entry wins when two match. The lookups
 * return pointers into that list, so use them before the next add, which may move its elements.
 */
#include "AccountStore.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

Account AccountStore::demoAccount()
{
    return { "demo@cafe.example", "demo-pass", "57", QString::fromUtf8("Demo Caf\u00e9"), "1057" };
}

void AccountStore::add(const Account &account)
{
    Account a = account;
    // Vendor id "57" becomes user id "1057", the same pair that demoAccount carries.
    if (a.userId.isEmpty())
        a.userId = "10" + a.vendorId; // stable, derived, and distinct from the vendor id
    m_accounts.append(a);
}

bool AccountStore::addFromText(const QString &text, QString *error)
{
    // Splitting "a@b:pw:57:Tea:Time" gives five parts, and joining from the fourth on restores
    // "Tea:Time". The password therefore cannot hold a colon here, though it may be empty.
    const QStringList parts = text.split(':');
    if (parts.size() < 4 || parts[0].isEmpty() || parts[2].isEmpty()) {
        if (error)
            *error
                = "account must be email:password:vendorId:businessName, got \"" + parts.value(0) + ":...\"";
        return false;
    }
    add({ parts[0], parts[1], parts[2], parts.mid(3).join(':'), {} });
    return true;
}

bool AccountStore::addFromFile(const QString &fileName, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = "cannot read accounts file " + fileName;
        return false;
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll(), &pe);
    // A failed parse or an object without "accounts" also ends as an empty list, so the one check
    // below covers them.
    const QJsonArray list = doc.isArray() ? doc.array() : doc.object().value("accounts").toArray();
    if (pe.error != QJsonParseError::NoError || list.isEmpty()) {
        if (error)
            *error = "accounts file " + fileName + " holds no accounts";
        return false;
    }
    for (const auto &v : list) {
        const QJsonObject o = v.toObject();
        const auto text = [&](const char *key) {
            const QJsonValue x = o.value(key);
            // Ids may be written as numbers or as strings: 57 and "57" both read as "57".
            return x.isDouble() ? QString::number(x.toInteger()) : x.toString();
        };
        Account a { text("email"), text("password"), text("vendor_id"), text("business_name"),
            text("user_id") };
        if (a.email.isEmpty() || a.vendorId.isEmpty()) {
            if (error)
                *error = "accounts file " + fileName + ": every account needs email and vendor_id";
            return false;
        }
        add(a);
    }
    return true;
}

const Account *AccountStore::authenticate(const QByteArray &authorizationHeader) const
{
    const QByteArray value = authorizationHeader.trimmed();
    if (!value.left(6).toLower().startsWith("basic "))
        return nullptr;
    // The aborting option refuses a value with stray characters instead of skipping them.
    const auto decoded
        = QByteArray::fromBase64Encoding(value.mid(6).trimmed(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return nullptr;
    const QByteArray pair = decoded.decoded;
    // The first colon ends the user name, so a password sent this way may itself contain colons.
    const int colon = pair.indexOf(':');
    if (colon < 0)
        return nullptr;
    const QString user = QString::fromUtf8(pair.left(colon));
    const QString pass = QString::fromUtf8(pair.mid(colon + 1));
    // Case is ignored for the email but counts for the password.
    for (const auto &a : m_accounts)
        if (a.email.compare(user, Qt::CaseInsensitive) == 0 && a.password == pass)
            return &a;
    return nullptr;
}

const Account *AccountStore::byVendor(const QString &vendorId) const
{
    for (const auto &a : m_accounts)
        if (a.vendorId == vendorId)
            return &a;
    return nullptr;
}

QStringList AccountStore::vendorIds() const
{
    QStringList ids;
    for (const auto &a : m_accounts)
        if (!ids.contains(a.vendorId))
            ids.append(a.vendorId);
    return ids;
}
