#include "Logging.h"

// Debug detail is off unless asked for (QT_LOGGING_RULES="corvella.orders.debug=true"): the
// normal log is what a support person reads, and some detail lines come once per order
// per poll.
Q_LOGGING_CATEGORY(lcPlatform, "corvella.platform", QtInfoMsg)
Q_LOGGING_CATEGORY(lcService, "corvella.service", QtInfoMsg)
Q_LOGGING_CATEGORY(lcServiceBodies, "corvella.service.bodies", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOrders, "corvella.orders", QtInfoMsg)
Q_LOGGING_CATEGORY(lcDocket, "corvella.docket", QtInfoMsg)
Q_LOGGING_CATEGORY(lcUi, "corvella.ui", QtInfoMsg)
