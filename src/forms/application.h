// The application object: start-up, the forms, the event loop, the title and
// the one place where errors are shown.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "errors.h"
#include "form.h"

class TApplication {
 public:
  TApplication();
  ~TApplication();

  /// Starts the toolkit (or joins one already started), the fonts, the
  /// system colours, the icon and the regional settings.
  void Initialize(int& argc, char** argv);
  /// Creates a form; the first one created is the main form.
  template <class TF>
  void CreateForm(TF*& reference) {
    auto form = std::make_unique<TF>();
    reference = form.get();
    AddForm(std::move(form), [&reference] { reference = nullptr; });
  }
  /// Shows the main form and runs the event loop until it closes; the forms
  /// and the toolkit are shut down when it returns.
  void Run();
  /// Ends the event loop.
  void Terminate();

  TForm* MainForm() const { return mainForm_; }
  /// The title derived from the executable's file name.
  std::string Title() const;

  /// Shows the exception being handled; call it inside a catch block.
  void HandleException(TObject* Sender);
  /// A modal message box with the error icon and an OK button, the title
  /// as caption, the message with the full-stop rule as text.
  void ShowException(const Exception& error);
  /// A modal message box with the information icon and an OK button, the
  /// title as caption.
  void ShowInformation(const std::string& text);
  /// A modal message box with the question icon and the buttons Yes and No
  /// (No the default), the title as caption; true for Yes.
  bool Ask(const std::string& text);

  /// The decimal separator of the regional settings, as last read.
  const std::string& DecimalSeparator() const { return decimalSeparator_; }
  /// Reads the regional settings again; done when the system announces a change.
  void ReadRegionalSettings();

  /// The toolkit's own state of the application, for its backend only.
  struct TImpl;
  TImpl& Impl() { return *impl_; }

 private:
  void AddForm(std::unique_ptr<TForm> form, std::function<void()> forget);
  void DestroyForms();

  struct TOwnedForm {
    std::unique_ptr<TForm> Form;
    std::function<void()> Forget;  ///< clears the program's reference to it
  };
  std::unique_ptr<TImpl> impl_;
  std::vector<TOwnedForm> forms_;
  TForm* mainForm_ = nullptr;
  std::string decimalSeparator_ = ".";
};

extern TApplication* const Application;

/// The title for an executable: its file name without the folder, cut at its
/// first ".", every letter after the first in lower case.
std::string TitleFromFileName(std::string_view path);
