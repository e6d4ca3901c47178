#pragma once

#include "core/datastore/StoreImpl.h"

namespace dv {

class PostgresStore {
public:
    static std::unique_ptr<Store::Impl> open(const AliasSettings &settings);
    static void create(const AliasSettings &settings, const QList<TableDef> &tables);
};

} // namespace dv
