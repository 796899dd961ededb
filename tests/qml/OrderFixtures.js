.pragma library

// Order objects as the service writes them, for the screen tests.
function order(id, status, age, extra) {
    const o = {
        so_id: id,
        status: status,
        age: age,
        customer_name: "Sam Lee",
        note: "",
        items: [
            { soi_id: id + "1", product: "Flat white", options: "Large, Oat milk", item_total: "5.50" },
            { soi_id: id + "2", product: "Banana bread", options: "", item_total: "4.00" }
        ]
    }
    if (extra) {
        for (const key in extra)
            o[key] = extra[key]
    }
    return o
}

function products(id, count) {
    const list = []
    for (let i = 0; i < count; ++i)
        list.push({ soi_id: id + "-" + i, product: "Item " + (i + 1), options: "", item_total: "3.00" })
    return list
}
