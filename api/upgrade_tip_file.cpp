// The upgrade export's request: the names kept in the process-wide state around the
// conversion, which takes the tip file's name as an argument.
#include "api/upgrade_tip_file.h"

#include "runtime/cstring.h"
#include "state/state.h"
#include "tipstore/declarations.h"
#include "tipstore/upgrade.h"

namespace vistip {

void UpgradeTipFile(const char* name_or_null) {
  if (name_or_null != nullptr && !rt::detail::ClipBlanks(name_or_null).empty()) {
    GLO.VTAPPNAME = name_or_null;
  }
  ConvertOldTipFile(GLO.VTAPPNAME.clip());
  GLO.VTAPPNAMEOLD = VISTIPOLD.Name();
}

}  // namespace vistip
