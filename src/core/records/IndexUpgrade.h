#pragma once

#include <QString>

namespace dv {

class Store;

// Gives a store made by an earlier version the indexes the tables have now
// (those of the browse list's orders), in one write transaction; on a large
// table it takes a while. Shared by `taskutil indexes` and the System
// Utilities window.
struct IndexUpgrade {
    int checked = 0; // index definitions checked (each created when missing)

    // "Checked 12 index definitions; every missing index was created."
    QString text() const;
};

// Throws EngineError on failure; nothing is then changed.
IndexUpgrade upgradeIndexes(Store &store);

} // namespace dv
