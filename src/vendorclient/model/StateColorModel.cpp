#include "StateColorModel.h"

#include <stdexcept>

namespace {
StateColorModel *sharedInstance = nullptr;
}

StateColorModel *StateColorModel::getInstance()
{
    // Lives to the end of the run, as the views may read it until then.
    if (!sharedInstance)
        new StateColorModel();
    return sharedInstance;
}

StateColorModel::StateColorModel(QObject *parent)
    : QObject(parent)
{
    if (sharedInstance)
        throw std::logic_error(SECOND_INSTANCE_ERROR.toStdString());
    sharedInstance = this;
}

StateColorModel::~StateColorModel()
{
    if (sharedInstance == this)
        sharedInstance = nullptr;
}

QVariantList StateColorModel::toVariantList(const QList<QColor> &colors)
{
    QVariantList list;
    for (const QColor &c : colors)
        list.append(QVariant::fromValue(c));
    return list;
}
