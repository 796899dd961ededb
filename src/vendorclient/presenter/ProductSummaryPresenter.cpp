/*
 * Wraps one report record and tells listeners when a value in it really changes. The single-field
 * setters go through assign and setProductModel compares field by field, so writing equal values
 * stays silent. One signal, productModelChanged, serves all the fields.
 */
#include "ProductSummaryPresenter.h"

#include <cmath>

namespace {

bool same(const QString &a, const QString &b)
{
    return a == b;
}
// An unset number stays unset when set to NaN again: no change to announce.
bool same(double a, double b)
{
    return a == b || (std::isnan(a) && std::isnan(b));
}

} // namespace

ProductSummaryPresenter::ProductSummaryPresenter(const ProductSummaryModel &model, QObject *parent)
    : QObject(parent)
    , _productModel(model)
{
}

template <class T> void ProductSummaryPresenter::assign(T &field, const T &value)
{
    // The overloads of `same` let this work for text and numbers alike. Total sales going from NaN
    // to 12.5 emits once; setting 12.5 again emits nothing.
    if (same(field, value))
        return;
    // Stored before the signal, so a slot that reads the field back gets the new value.
    field = value;
    emit productModelChanged();
}

void ProductSummaryPresenter::setProductModel(const ProductSummaryModel &model)
{
    // A record that differs in several fields is taken over whole and announced once, not once per
    // field.
    if (same(_productModel.productId, model.productId)
        && same(_productModel.productDescription, model.productDescription)
        && same(_productModel.productCount, model.productCount)
        && same(_productModel.totalSales, model.totalSales) && same(_productModel.rowOrder, model.rowOrder))
        return;
    _productModel = model;
    emit productModelChanged();
}

void ProductSummaryPresenter::setProductId(const QString &value)
{
    assign(_productModel.productId, value);
}

void ProductSummaryPresenter::setProductDescription(const QString &value)
{
    assign(_productModel.productDescription, value);
}

void ProductSummaryPresenter::setProductCount(double value)
{
    assign(_productModel.productCount, value);
}

void ProductSummaryPresenter::setTotalSales(double value)
{
    assign(_productModel.totalSales, value);
}
