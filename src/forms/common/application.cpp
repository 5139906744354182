// The application object's shared part: the forms it owns, its title and
// its error display's text, whatever toolkit shows them.
#include "application.h"

#include "backend.h"
#include "letter_case.h"
#include "utf8.h"

TApplication* const Application = [] {
  static TApplication application;
  return &application;
}();

void TApplication::AddForm(std::unique_ptr<TForm> form, std::function<void()> forget) {
  if (!mainForm_) mainForm_ = form.get();
  forms_.push_back({std::move(form), std::move(forget)});
}

void TApplication::DestroyForms() {
  for (TOwnedForm& owned : forms_) owned.Forget();
  forms_.clear();
  mainForm_ = nullptr;
}

std::string TApplication::Title() const { return TitleFromFileName(ExecutableFileName()); }

void TApplication::HandleException(TObject*) {
  try {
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

std::string TitleFromFileName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  std::u32string title = DecodeUtf8(name.substr(0, name.find('.')));
  for (std::size_t i = 1; i < title.size(); ++i) title[i] = ToLower(title[i]);
  return EncodeUtf8(title);
}
