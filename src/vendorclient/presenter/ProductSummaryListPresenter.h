#pragma once

#include "EventDispatcher.h"
#include "presenter/ProductSummaryPresenter.h"

#include <QAbstractListModel>
#include <QList>
#include <optional>
#include <vector>

// The sorted rows of the last report, as a list model that the reports screen draws. Rows
// stand by `rowOrder` ascending (rows without a number after every numbered row), then by
// description without regard to letter case. Replacing the rows announces their removal
// and their insertion.
class ProductSummaryList : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        ProductIdRole = Qt::UserRole + 1,
        ProductDescriptionRole,
        ProductCountRole,
        TotalSalesRole,
        RowOrderRole,
        PresenterRole,
    };

    explicit ProductSummaryList(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return int(_rows.size()); }
    Q_INVOKABLE ProductSummaryPresenter *get(int row) const;

    // Whether `a` stands before `b`.
    static bool lessThan(const ProductSummaryPresenter &a, const ProductSummaryPresenter &b);

    // Replaces every row by presenters of `rows`. Each is put at the front before the
    // sort, so rows equal on both keys end up in reverse input order.
    void replaceRows(const QList<ProductSummaryModel> &rows);
    // The records of the rows, in list order.
    QList<ProductSummaryModel> models() const;

signals:
    void countChanged();

private:
    std::vector<ProductSummaryPresenter *> _rows;
};

// The one report presenter of the run: owns the sorted list of report rows for the whole
// run and announces a change of `productList` whenever rows are assigned.
class ProductSummaryListPresenter : public EventDispatcher
{
    Q_OBJECT
    Q_PROPERTY(
        ProductSummaryList *productList READ productList WRITE setProductList NOTIFY productListChanged)

public:
    explicit ProductSummaryListPresenter(QObject *parent = nullptr);

    // The presenter's own list; the same object for the presenter's whole life.
    ProductSummaryList *productList() const { return _productList; }
    // Rebuilds the own list from `rows`; without rows the list is emptied. Either way the
    // change of `productList` is announced.
    void setProductList(const std::optional<QList<ProductSummaryModel>> &rows);
    // Assigning a list object: the presenter's own list changes nothing and announces
    // nothing; another list gives its rows, and no list none.
    void setProductList(ProductSummaryList *list);

signals:
    void productListChanged();

private:
    ProductSummaryList *_productList;
};
