#pragma once
// The vendor accounts the simulator knows, and the HTTP Basic check of every API request.

#include <QList>
#include <QString>

struct Account
{
    QString email;
    QString password;
    QString vendorId;
    QString businessName;
    QString userId;
};

class AccountStore
{
public:
    static Account demoAccount();

    void add(const Account &account);
    // "email:password:vendorId:businessName"; the business name may itself hold colons.
    bool addFromText(const QString &text, QString *error);
    // A JSON array of accounts, or an object whose "accounts" member is one.
    bool addFromFile(const QString &fileName, QString *error);

    // The account matching an "Authorization: Basic ..." value, or nullptr.
    const Account *authenticate(const QByteArray &authorizationHeader) const;
    const Account *byVendor(const QString &vendorId) const;
    QList<Account> all() const { return m_accounts; }
    QStringList vendorIds() const; // distinct, in order of first appearance
    bool isEmpty() const { return m_accounts.isEmpty(); }

private:
    QList<Account> m_accounts;
};
