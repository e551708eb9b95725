#pragma once
// Turns the viewed file into documents.

namespace zentrova {

class TMainForm;

// Chooses the loader by the file's extension and fills the window's document
// lists; throws SilentAbort when the file yields no document.
void LoadDocuments(TMainForm& form);

}  // namespace zentrova
