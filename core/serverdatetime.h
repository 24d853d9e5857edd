#pragma once

class QString;

// The database server's clock on the shared connection, as
// "yyyy-MM-dd hh:mm:ss"; this machine's when the server does not answer.
QString serverDateTime();
