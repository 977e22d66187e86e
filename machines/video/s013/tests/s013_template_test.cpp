// The templates machine 013 registers build and pass the lint.
#include "S013.h"
#include "VideoTemplateLint.h"

namespace {

VIDEO_TEMPLATE_LINT_TEST(S013, RegisterS013);

}  // namespace
