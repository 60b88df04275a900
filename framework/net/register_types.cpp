/*
 * Registers RunFactory by calling its StaticType and discarding the result.
 */
#include "framework/net/register_types.h"

#include "framework/net/routine_util.h"

namespace fh {
void RegisterFrameworkNetTypes() { Vantor::RunFactory::StaticType(); }
}  // namespace fh
