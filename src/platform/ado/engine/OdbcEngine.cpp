// ADO's adapter: the calls of unixODBC's driver manager.
#include "platform/ado/OdbcEngine.h"

namespace ado {
namespace {

// Filled by position, so the order must match the struct's members. SQLExecute and SQLFetch have
// the same signature; swapping them would still compile.
constexpr OdbcEngine kEngine{
    ::SQLAllocHandle,
    ::SQLBindParameter,
    ::SQLColAttribute,
    ::SQLColumns,
    ::SQLConnect,
    ::SQLDataSources,
    ::SQLDescribeCol,
    ::SQLDisconnect,
    ::SQLDriverConnect,
    ::SQLExecDirect,
    ::SQLExecute,
    ::SQLFetch,
    ::SQLForeignKeys,
    ::SQLFreeHandle,
    ::SQLGetData,
    ::SQLGetDiagRec,
    ::SQLGetInfo,
    ::SQLNumResultCols,
    ::SQLPrepare,
    ::SQLPrimaryKeys,
    ::SQLSetConnectAttr,
    ::SQLSetEnvAttr,
    ::SQLSetStmtAttr,
    ::SQLTables,
};

}  // namespace
}  // namespace ado

// C linkage keeps the exported name unmangled, matching kOdbcEngineEntry. The table is static, so
// the caller must not free it.
extern "C" __attribute__((visibility("default"))) const void* QorvexPlimOdbcEngine() { return &ado::kEngine; }
