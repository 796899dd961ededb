#pragma once

#include "service/ActionJournal.h"
#include "service/request/OrderActionRequest.h"

#include <QList>
#include <QString>

// A journal entry for one action on `orderId`, taken now by the suites' usual staff member
// against their usual service.
JournalEntry journalEntry(const QString &orderId, const QString &action = OrderActionRequest::ACCEPT,
    const QString &user = QStringLiteral("owner@cafe.example"),
    const QString &host = QStringLiteral("api.test.example"));

// Writes `entries` into a journal in `folder` as the client wrote it before dockets were
// named (version 1 of its file); false when that fails.
bool writeVersionOneJournal(const QString &folder, const QList<JournalEntry> &entries);
// The same journal as the client wrote it once dockets were named, before it kept accept
// times and finished orders (version 2).
bool writeVersionTwoJournal(const QString &folder, const QList<JournalEntry> &entries);
// The version of the journal file in `folder`, which no journal may hold open; -1 when
// it cannot be read.
int journalFileVersion(const QString &folder);
