/*
 * Refuses each call to a page by throwing an Error naming the function.
 */
#include "runtime/ScriptBridge.h"

#include "runtime/Errors.h"

namespace runtime {

Value ScriptBridge::call(const std::string& function, const Array&) {
  throw Error("ScriptBridge: no hosting web page to call \"" + function + "\"");
}

}  // namespace runtime
