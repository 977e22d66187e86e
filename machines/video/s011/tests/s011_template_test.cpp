// The templates machine 011 registers build and pass the lint.
#include "S011.h"
#include "VideoTemplateLint.h"

namespace {

VIDEO_TEMPLATE_LINT_TEST(S011, RegisterS011);

}  // namespace
