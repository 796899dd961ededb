#pragma once

#include <QString>

// The service's answer to an order action (accept, reject, ready, top-up).
class ActionResponseModel
{
public:
    static inline const QString STATUS_SUCCESS = QStringLiteral("SUCCESS");
    static inline const QString STATUS_FAILED = QStringLiteral("FAILED");

    // Reads the members of a JSON object text; other members are ignored. Text that is not
    // a JSON object gives an empty record.
    // `isObject`, when given, tells whether the text was a JSON object at all.
    static ActionResponseModel fromJSON(const QString &json, bool *isObject = nullptr);

    bool isEmpty() const;

    QString user_id;
    QString vendor_id;
    QString business_name;
    QString status;
    QString so_id;
    QString so_status;
};
