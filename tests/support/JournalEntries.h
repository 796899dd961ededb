#pragma once

#include "service/ActionJournal.h"
#include "service/request/OrderActionRequest.h"

#include <QString>

// A journal entry for one action on `orderId`, taken now by the suites' usual staff member
// against their usual service.
JournalEntry journalEntry(const QString &orderId, const QString &action = OrderActionRequest::ACCEPT,
    const QString &user = QStringLiteral("owner@cafe.example"),
    const QString &host = QStringLiteral("api.test.example"));
