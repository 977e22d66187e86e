// The templates machine 016 registers build and pass the lint.
#include "S016.h"
#include "VideoTemplateLint.h"

namespace {

VIDEO_TEMPLATE_LINT_TEST(S016, RegisterS016);

}  // namespace
