// Internal: the three constructors every control class has (on the form, in a container, on a page of
// a tabbed dialog), defined in one line each. `window` is the class name of the control's window, or
// nullptr for a control without one.
#pragma once

#define QP_FORMS_CONSTRUCTORS_2(Cls, Base, window)                                                     \
    Cls::Cls(Form& form, std::string name, long index) : Base(form, std::move(name), index) {            \
        CreateWindowFor(window);                                                                         \
    }                                                                                                    \
    Cls::Cls(Control& container, std::string name, long index) : Base(container, std::move(name), index) { \
        CreateWindowFor(window);                                                                         \
    }

#define QP_FORMS_CONSTRUCTORS_3(Cls, Base, window)                                                     \
    QP_FORMS_CONSTRUCTORS_2(Cls, Base, window)                                                           \
    Cls::Cls(SSTab& tabs, long tab, std::string name, long index) : Base(tabs, tab, std::move(name), index) { \
        CreateWindowFor(window);                                                                         \
    }
