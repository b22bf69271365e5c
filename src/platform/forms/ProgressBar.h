// The progress bar.
#pragma once

#include <functional>
#include <string>

#include "platform/forms/Control.h"

namespace forms {

class ProgressBar : public Control {
public:
    ProgressBar(Form& form, std::string name, long index = -1);
    ProgressBar(Control& container, std::string name, long index = -1);
    std::string TypeName() const override { return "ProgressBar"; }
    bool Focusable() const override { return false; }
    double Min() const;
    void SetMin(double v);   // Min must stay below Max (380)
    double Max() const;
    void SetMax(double v);
    double Value() const;
    void SetValue(double v); // outside Min..Max raises 380
    // Raised after every SetValue that is taken, for those that watch the bar move.
    std::function<void()> ValueSet;
    int Scrolling() const;
    void SetScrolling(int v);
    std::string RenderValue() const override;

private:
    double min_ = 0, max_ = 100, value_ = 0;
    int scrolling_ = 0;
};

}  // namespace forms
