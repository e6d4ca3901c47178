#include "core/datastore/PostgresStore.h"

namespace dv {

std::unique_ptr<Store::Impl> PostgresStore::open(const AliasSettings &)
{
    throw EngineError(EngineErrorCode::Other, QStringLiteral("PostgreSQL is not available yet."));
}

void PostgresStore::create(const AliasSettings &, const QList<TableDef> &)
{
    throw EngineError(EngineErrorCode::Other, QStringLiteral("PostgreSQL is not available yet."));
}

} // namespace dv
