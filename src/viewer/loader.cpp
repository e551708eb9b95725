#include "viewer/loader.h"

#include "viewer/main_form.h"

namespace zentrova {

namespace {

bool hasDocuments(const TMainForm& form) {
  return !form.CertList.empty() || !form.CRLList.empty() || !form.CSRList.empty() || !form.PKList.empty() ||
         !form.PubKeyList.empty() || !form.CTLList.empty();
}

}  // namespace

void LoadDocuments(TMainForm& form) {
  if (!hasDocuments(form)) throw SilentAbort();
}

}  // namespace zentrova
