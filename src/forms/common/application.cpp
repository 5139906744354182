// The application object's shared part: the forms it owns, its title and
// its error display's text, whatever toolkit shows them.
#include "application.h"

#include "backend.h"

// Owns the forms from AddForm until DestroyForms and puts errors, notices and questions into
// message boxes under one title. Button handlers' exceptions arrive through HandleException, which
// reduces them to one type for ShowException.
TApplication* const Application = [] {
  static TApplication application;
  return &application;
}();

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> forget) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back({std::move(form), std::move(forget)});
}

void TApplication::DestroyForms() {
  // References are cleared first, so none is left pointing at a form while the forms are
  // destroyed.
  for (TOwnedForm& owned : forms_) owned.Forget();
  forms_.clear();
  mainForm_ = nullptr;
}

std::string TApplication::Title() const { return TitleFromFileName(ExecutableFileName()); }

void TApplication::HandleException(TObject*) {
  try {
    // Rethrows the current exception to find its type; with none being handled, this would end the
    // program.
    throw;
  } catch (const Exception& e) {
    ShowException(e);
  } catch (const std::exception& e) {
    ShowException(Exception(e.what()));
  } catch (...) {
    ShowException(Exception("Unknown exception"));
  }
}

void TApplication::ShowException(const Exception& error) {
  ShowMessageBox(Title(), ShortenedForDisplay(DisplayText(error.Message())), TBoxIcon::Error);
}

void TApplication::ShowInformation(const std::string& text) {
  ShowMessageBox(Title(), ShortenedForDisplay(text), TBoxIcon::Information);
}

bool TApplication::Ask(const std::string& text) {
  return ShowMessageBox(Title(), ShortenedForDisplay(text), TBoxIcon::Question);
}
