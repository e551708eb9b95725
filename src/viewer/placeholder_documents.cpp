// Documents whose fields are not read yet: they record what they are.

#include "viewer/crl.h"
#include "viewer/ctl.h"

namespace zentrova {

TCRL::TCRL(const crypto::Crl&) {}
TCTL::TCTL(const crypto::Ctl&) {}

}  // namespace zentrova

#include "viewer/csr.h"
#include "viewer/pk.h"
#include "viewer/pub_key.h"

namespace zentrova {

TCSR::TCSR(const crypto::CertificateRequest&) {}
TPK::TPK(const crypto::PrivateKeyInfo&) {}
TPK::TPK(asn::ByteView) { ContentType = 102; }
TPubKey::TPubKey(const crypto::SubjectPublicKeyInfo&) {}

}  // namespace zentrova
