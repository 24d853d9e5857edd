// The interface's meta-object, which moc writes from the header, is built
// here once for the program and the tests.
#include "plugin/zqmplugininterface.h"
