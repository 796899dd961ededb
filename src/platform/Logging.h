#pragma once

#include <QLoggingCategory>

// One logging category per layer, so support can turn a layer's detail on
// (QT_LOGGING_RULES="corvella.orders.debug=true") without the rest. Answer bodies have a
// category of their own that is off by default: they carry customer data and can be
// megabytes per poll.
Q_DECLARE_LOGGING_CATEGORY(lcPlatform)
Q_DECLARE_LOGGING_CATEGORY(lcService)
Q_DECLARE_LOGGING_CATEGORY(lcServiceBodies)
Q_DECLARE_LOGGING_CATEGORY(lcOrders)
Q_DECLARE_LOGGING_CATEGORY(lcDocket)
Q_DECLARE_LOGGING_CATEGORY(lcUi)
