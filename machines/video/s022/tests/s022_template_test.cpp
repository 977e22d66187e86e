// The templates machine 022 registers build and pass the lint.
#include "S022.h"
#include "VideoTemplateLint.h"

namespace {

VIDEO_TEMPLATE_LINT_TEST(S022, RegisterS022);

}  // namespace
