// UpgradeTipFile as the host calls it: the tip file named by the process-wide request,
// converted from the old record layout. Call from a runtime thread.
#pragma once

namespace vistip {

// A non-blank `name_or_null` becomes GLO.VTAPPNAME first (nullptr: the name was omitted);
// the file GLO.VTAPPNAME names is converted, and GLO.VTAPPNAMEOLD names the file the
// conversion read last (the copy "vtTemp$).)$(" once it was made).
void UpgradeTipFile(const char* name_or_null);

}  // namespace vistip
