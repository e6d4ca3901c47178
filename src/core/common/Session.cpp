#include "core/common/Session.h"

namespace dv {

Session &Session::current()
{
    static Session session;
    return session;
}

} // namespace dv
