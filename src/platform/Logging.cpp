#include "Logging.h"

Q_LOGGING_CATEGORY(lcPlatform, "corvella.platform")
Q_LOGGING_CATEGORY(lcService, "corvella.service")
Q_LOGGING_CATEGORY(lcServiceBodies, "corvella.service.bodies", QtInfoMsg)
Q_LOGGING_CATEGORY(lcOrders, "corvella.orders")
Q_LOGGING_CATEGORY(lcDocket, "corvella.docket")
Q_LOGGING_CATEGORY(lcUi, "corvella.ui")
