// Documents whose fields are not read yet: they record what they are.

#include "viewer/crl.h"
#include "viewer/ctl.h"

namespace zentrova {

TCRL::TCRL(const crypto::Crl&) {}
TCTL::TCTL(const crypto::Ctl&) {}

}  // namespace zentrova
