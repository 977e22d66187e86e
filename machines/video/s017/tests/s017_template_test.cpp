// The templates machine 017 registers build and pass the lint.
#include "S017.h"
#include "VideoTemplateLint.h"

namespace {

VIDEO_TEMPLATE_LINT_TEST(S017, RegisterS017);

}  // namespace
