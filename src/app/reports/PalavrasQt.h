#pragma once
// The layout layer turns Qt's keyword macros off for all its users (its document tree
// has a member named "emit"); the kit's headers, which the report screens include
// beside it, still declare their signals with the keyword.
#include <QObject>
#ifndef signals
#define signals Q_SIGNALS
#endif
#ifndef emit
#define emit Q_EMIT
#endif
#ifndef slots
#define slots Q_SLOTS
#endif
