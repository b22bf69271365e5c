// The error numbers the object model raises, and the choices the IDE leaves open, kept in one place.
//
// Choices (each pinned by a test in tests/platform/vbide):
// - Pretty listing: lines taken in by InsertLines, ReplaceLine, ReplaceLines, AddFromString, AddFromFile
//   and CreateEventProc get the canonical case of keywords and built-in names (code/PrettyListing.h); loaded
//   text is kept as it is. Only text a tool writes itself is listed: a replaced line only in the words the
//   replacement changed (an indent, a line number or a comment mark put in or taken away re-spells
//   nothing), and a line that ReplaceLines puts back as it was (a procedure moved, a body a handler is
//   written around) keeps its bytes. A name the text itself declares keeps that declaration's spelling,
//   and text that follows a comment continued with " _" is part of that comment.
// - Conditional compilation: a procedure with a title in each branch of one directive region ("#If VBA7
//   Then" title "#Else" title "#End If") is one procedure whose ProcBodyLine is the first title in the
//   branch the compiler reads (code/Directives.h: the project's CondComp and the module's #Const lines;
//   a name nothing defines is 0; a condition that cannot be read takes its first branch).
// - CountOfDeclarationLines of a module without procedures: its last line that is neither blank nor a
//   comment (0 when there is none). Comment and blank lines after the last procedure belong to it.
// - Out of range: DeleteLines, ReplaceLine, InsertLines (> CountOfLines + 1), ProcOfLine and a Lines
//   that starts past the last line raise kOutOfRange; a Lines range that starts inside the module and
//   runs past its end is cut at the end (a procedure's text read as ProcStartLine + 1 for
//   ProcCountLines lines stays readable for the last procedure); a negative count or a start below 1
//   for Lines raises kInvalidArgument.
// - Caret and selection: CodePane.SetSelection clamps a line past the last one to the last line (an
//   empty module has line 1), so a command that puts the caret below the module's end leaves it on
//   the last line, and GetSelection never reports a line the module no longer has.
// - Find: the end column given in is inclusive, the one given out is just after the match (what
//   SetSelection takes); a pattern match is the longest at the leftmost place (code/Find.h).
// - Window captions: "<Name> (Code)" and "<Name> (Form)" ... (WindowCaption in Window.h).
// - VBProject.IsDirty is true when the project file or any of its components has unsaved changes.
// - References counts the three built-in references (VBA, VBRUN, VB) and the project file's lines;
//   Object= lines (controls) are not references.
// - Lines the model adds to a file get that file's own line end (the first one it has), CR LF for a
//   new file; the file's last line keeps having no line end when it had none, whatever the edits.
// - A member's hidden attribute lines (procedures, properties, variables, events) stay with the line
//   that declares it; while no line does (deleted, commented out), they are kept aside and come back
//   with the next line that declares it; a save drops those still aside.
// - Blank lines before the module attribute lines belong to them (the module keeps its VB_Name).
// - A control of an OCX that the class table lacks: its block tells its shape. It is visible at run time
//   when the block writes its Width or Height (or its TabIndex), in the tab order when it writes its
//   TabIndex (the IDE always does for a control that has one), and it takes the focus (TabStop,
//   CausesValidation) when it is in the tab order. A new control of such an OCX is visible, in the tab
//   order and takes the focus, kNewOcxWidth by kNewOcxHeight twips. It contains controls when its
//   block holds some.
// - A user control of an open project (the Begin line's library is the project's Name): the public
//   Property Get/Let/Set of its .ctl are its properties, typed by the Get's return type (the last
//   parameter's of a Let or Set alone); the default of one is the default its code reads it with
//   (PropBag.ReadProperty("Name", default), a literal or a constant of the module), and one whose code
//   gives none reads as the empty value of its type and is written whenever it is set. It takes the
//   focus, and has a TabIndex, unless its CanGetFocus is False (one whose block writes a TabIndex all
//   the same keeps its place in the tab order); it is invisible at run time when its InvisibleAtRuntime is
//   True (a place, no size, no tab index); it contains controls when its ControlContainer is True. A
//   new one takes the size of its designer (ClientWidth by ClientHeight).
#pragma once

#include <cstddef>

namespace vbide::Conventions {

inline constexpr long kInvalidArgument = 5;       // "Invalid procedure call or argument"
inline constexpr long kOutOfRange = 9;            // "Subscript out of range"
inline constexpr long kNotDefined = 35;           // "Sub or Function not defined"
inline constexpr long kFileNotFound = 53;         // "File not found"
inline constexpr long kFileAccess = 75;           // "Path/File access error"
inline constexpr long kBadFileFormat = 321;       // "Invalid file format"
inline constexpr long kInvalidPropertyValue = 380;  // "Invalid property value"
inline constexpr long kNameConflict = 32813;      // "Name conflicts with existing module, project, or object library"
inline constexpr long kReadOnly = 40198;          // the module cannot be changed (read-only or checked in)

// A physical line of a file longer than this (bytes) is refused as a bad file.
inline constexpr std::size_t kMaxLineLength = 65536;
// A project, group or component file larger than this is refused as a bad file, before it is all read.
inline constexpr std::size_t kMaxFileSize = std::size_t{256} << 20;

// The size of a new control of an OCX that the class table lacks (twips).
inline constexpr double kNewOcxWidth = 1215;
inline constexpr double kNewOcxHeight = 495;

}  // namespace vbide::Conventions
