// What ADO asks of its adapter library (libqorvexplim-ado.so, on unixODBC): the driver manager's calls it
// makes, so that the driver manager is loaded only when a tool first opens a connection or lists the data
// sources. Only the ADO objects include this.
#pragma once

#include <sql.h>
#include <sqlext.h>

namespace ado {

struct OdbcEngine {
    decltype(&::SQLAllocHandle) SQLAllocHandle;
    decltype(&::SQLBindParameter) SQLBindParameter;
    decltype(&::SQLColAttribute) SQLColAttribute;
    decltype(&::SQLColumns) SQLColumns;
    decltype(&::SQLConnect) SQLConnect;
    decltype(&::SQLDataSources) SQLDataSources;
    decltype(&::SQLDescribeCol) SQLDescribeCol;
    decltype(&::SQLDisconnect) SQLDisconnect;
    decltype(&::SQLDriverConnect) SQLDriverConnect;
    decltype(&::SQLExecDirect) SQLExecDirect;
    decltype(&::SQLExecute) SQLExecute;
    decltype(&::SQLFetch) SQLFetch;
    decltype(&::SQLForeignKeys) SQLForeignKeys;
    decltype(&::SQLFreeHandle) SQLFreeHandle;
    decltype(&::SQLGetData) SQLGetData;
    decltype(&::SQLGetDiagRec) SQLGetDiagRec;
    decltype(&::SQLGetInfo) SQLGetInfo;
    decltype(&::SQLNumResultCols) SQLNumResultCols;
    decltype(&::SQLPrepare) SQLPrepare;
    decltype(&::SQLPrimaryKeys) SQLPrimaryKeys;
    decltype(&::SQLSetConnectAttr) SQLSetConnectAttr;
    decltype(&::SQLSetEnvAttr) SQLSetEnvAttr;
    decltype(&::SQLSetStmtAttr) SQLSetStmtAttr;
    decltype(&::SQLTables) SQLTables;
};

inline constexpr const char* kOdbcEngineEntry = "QorvexPlimOdbcEngine";

// The engine, the adapter opened at the first call (raises 48 when it cannot be loaded).
const OdbcEngine& Odbc();

}  // namespace ado
