/*
 * Exposes one report record to the screen as properties that share a single change signal. Getters
 * read straight from the wrapped record, and setters write into it and signal only on a real
 * change. ProductSummaryList creates these objects as its children, sorts them by rowOrder and
 * description, and listens to the signal to refresh the row.
 */
#pragma once

#include "model/ProductSummaryModel.h"

#include <QObject>

// One report row as the reports screen's list rows read it: the row's fields, readable
// and writable through the wrapped record; the sort key is read-only.
class ProductSummaryPresenter : public QObject
{
    Q_OBJECT
    Q_PROPERTY(
        ProductSummaryModel productModel READ productModel WRITE setProductModel NOTIFY productModelChanged)
    Q_PROPERTY(QString productId READ productId WRITE setProductId NOTIFY productModelChanged)
    Q_PROPERTY(QString productDescription READ productDescription WRITE setProductDescription NOTIFY
            productModelChanged)
    Q_PROPERTY(double productCount READ productCount WRITE setProductCount NOTIFY productModelChanged)
    Q_PROPERTY(double totalSales READ totalSales WRITE setTotalSales NOTIFY productModelChanged)
    Q_PROPERTY(double rowOrder READ rowOrder NOTIFY productModelChanged)

public:
    explicit ProductSummaryPresenter(const ProductSummaryModel &model, QObject *parent = nullptr);

    // Returns a copy: changing it leaves the row alone until it is handed back through
    // setProductModel.
    ProductSummaryModel productModel() const { return _productModel; }
    void setProductModel(const ProductSummaryModel &model);

    QString productId() const { return _productModel.productId; }
    void setProductId(const QString &value);
    QString productDescription() const { return _productModel.productDescription; }
    void setProductDescription(const QString &value);
    double productCount() const { return _productModel.productCount; }
    void setProductCount(double value);
    double totalSales() const { return _productModel.totalSales; }
    void setTotalSales(double value);
    // NaN stands for a row without a number. It has no setter of its own and changes only when
    // setProductModel replaces the whole record.
    double rowOrder() const { return _productModel.rowOrder; }

signals:
    void productModelChanged();

private:
    // Defined in the .cpp file, so it can be used only there; the setters need it for QString and
    // double.
    template <class T> void assign(T &field, const T &value);

    ProductSummaryModel _productModel;
};
