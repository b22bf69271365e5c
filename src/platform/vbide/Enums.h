// The numeric kinds of the IDE's extensibility library, with the values the IDE gives them.
#pragma once

namespace vbide {

// Gives names to the numbers that stand for kinds, modes and states in the IDE's object model, so
// other code can compare and pass them without bare literals. Each enum has long as its underlying
// type and is unscoped, so a value converts to a number by itself, while a number needs a cast to
// come back. The values are written out because they are fixed from outside: renumbering or
// reordering to close a gap would change what a stored or passed number means.
enum vbext_ComponentType : long {
    vbext_ct_StdModule = 1,
    vbext_ct_ClassModule = 2,
    vbext_ct_MSForm = 3,
    vbext_ct_ResFile = 4,
    vbext_ct_VBForm = 5,
    vbext_ct_VBMDIForm = 6,
    vbext_ct_PropPage = 7,
    vbext_ct_UserControl = 8,
    vbext_ct_DocObject = 9,
    vbext_ct_RelatedDocument = 10,
    vbext_ct_ActiveXDesigner = 11,
};

enum vbext_ProjectType : long {
    vbext_pt_StandardExe = 0,
    vbext_pt_ActiveXExe = 1,
    vbext_pt_ActiveXDll = 2,
    vbext_pt_ActiveXControl = 3,
};

enum vbext_VBAMode : long { vbext_vm_Run = 0, vbext_vm_Break = 1, vbext_vm_Design = 2 };

enum vbext_WindowType : long {
    vbext_wt_CodeWindow = 0,
    vbext_wt_Designer = 1,
    vbext_wt_Browser = 2,
    vbext_wt_Watch = 3,
    vbext_wt_Locals = 4,
    vbext_wt_Immediate = 5,
    vbext_wt_ProjectWindow = 6,
    vbext_wt_PropertyWindow = 7,
    vbext_wt_Find = 8,
    vbext_wt_FindReplace = 9,
    vbext_wt_Toolbox = 10,
    vbext_wt_LinkedWindowFrame = 11,
    vbext_wt_MainWindow = 12,
    vbext_wt_Preview = 13,
    vbext_wt_ColorPalette = 14,
    vbext_wt_ToolWindow = 15,
};

enum vbext_WindowState : long { vbext_ws_Normal = 0, vbext_ws_Minimize = 1, vbext_ws_Maximize = 2 };

enum vbext_ProcKind : long { vbext_pk_Proc = 0, vbext_pk_Let = 1, vbext_pk_Set = 2, vbext_pk_Get = 3 };

enum vbext_CodePaneview : long { vbext_cv_ProcedureView = 0, vbext_cv_FullModuleView = 1 };

enum vbext_RefKind : long { vbext_rk_TypeLib = 0, vbext_rk_Project = 1 };

// Shares the vbext_ct_ prefix with vbext_ComponentType, and the numbers overlap: 1 is
// vbext_ct_Light here and vbext_ct_StdModule there. The enumerators sit in one namespace, so a new
// name must differ from both sets.
enum vbext_ControlType : long { vbext_ct_Light = 1, vbext_ct_Standard = 2, vbext_ct_Container = 3 };

enum vbext_ProjectStartMode : long { vbext_psm_StandAlone = 0, vbext_psm_OleServer = 1 };

// The nonzero values are separate powers of two, so a sum stays readable: 1 + 2 = 3 can only be
// Controlled with CheckedOut. Zero has no bit and must be tested by equality.
enum vbextSCCStatus : long {
    vbext_scc_NotControlled = 0,
    vbext_scc_Controlled = 1,
    vbext_scc_CheckedOut = 2,
    vbext_scc_OutOther = 4,
    vbext_scc_OutOfDate = 32,
    vbext_scc_Shared = 512,
};

// Not interchangeable with vbext_ComponentType, although some numbers agree: a class is 2 in both,
// but a user control is 7 here and 8 there. Convert by name, not by cast.
enum vbext_FileType : long {
    vbext_ft_Form = 0,
    vbext_ft_Module = 1,
    vbext_ft_Class = 2,
    vbext_ft_Project = 3,
    vbext_ft_Exe = 4,
    vbext_ft_Frx = 5,
    vbext_ft_Res = 6,
    vbext_ft_UserControl = 7,
    vbext_ft_PropertyPage = 8,
    vbext_ft_DocObject = 9,
    vbext_ft_Binary = 10,
    vbext_ft_GroupProject = 11,
    vbext_ft_Designers = 12,
};

enum vbext_MemberType : long {
    vbext_mt_Method = 1,
    vbext_mt_Property = 2,
    vbext_mt_Variable = 3,
    vbext_mt_Event = 4,
    vbext_mt_Const = 5,
};

enum vbext_Scope : long { vbext_Private = 1, vbext_Public = 2, vbext_Friend = 3 };

// Result of a file write, as the file events report it.
enum vbext_WriteResult : long { vbextWriteSuccess = 0, vbextWriteCancelled = 1, vbextWriteFailed = 2 };

}  // namespace vbide
