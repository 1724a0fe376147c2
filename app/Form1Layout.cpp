/*
 * Holds the main window's layout as text in the format ReadLayout parses: one Form1 object whose
 * children are the label, the grid with its seven columns, two memos, the browser placeholder, the
 * search button, the hidden progress bar, the page-count combo box, two HTTP clients, the popup
 * menu and the anti-freeze. Event properties name TForm1's handler methods, so a renamed handler
 * must be renamed here too. SortType = stCustom marks 序号 and 字数, the columns whose order
 * NxGrid1Compare gives.
 */
#include "app/Form1.h"

namespace yl {

// The main window's stored layout. It records only values that differ from each class's defaults;
// the window is built from it at start (TForm1's constructor).
const char* Form1LayoutText() {
  // The raw string keeps every quote, bracket and Chinese caption as written. ReadLayout trims
  // each line, so the indentation is only for reading, but spaces inside quotes stay, as in the
  // padded header captions. cbb1's Text '1' is the default page count that Button1Click converts
  // with StrToInt, and its items offer 1 to 10. idhtp1 binds no work events, while IdHTTP1 binds
  // OnWork, OnWorkBegin and OnWorkEnd. Memo1 (Left 688), Memo2 (Left 822) and WebBrowser1 (Top
  // 501) start outside the 679 by 377 client area.
  return R"LAYOUT(
object Form1: TForm1
  ActiveControl = cbb1
  BorderIcons = [biSystemMenu, biMinimize]
  BorderStyle = bsSingle
  Caption = 'Yarrowleaf V1.0.0  作者: Yarrowleaf 开发组'
  ClientHeight = 377
  ClientWidth = 679
  Color = clBtnFace
  Font.Height = -11
  Font.Name = 'sans-serif'
  Position = poScreenCenter
  OnClose = FormClose
  OnCreate = FormCreate
  object lbl1: TLabel
    Left = 8
    Top = 12
    Width = 65
    Height = 13
    AutoSize = False
    Caption = '检索页数:'
  end
  object NxGrid1: TNxGrid
    Left = 9
    Top = 32
    Width = 662
    Height = 337
    PopupMenu = pm1
    TabOrder = 3
    OnClick = NxGrid1Click
    OnCompare = NxGrid1Compare
    object NxCheckBoxColumn1: TNxCheckBoxColumn
      DefaultWidth = 27
      Header.Caption = '选择'
      Width = 27
    end
    object NxTextColumn1: TNxTextColumn
      DefaultWidth = 29
      Header.Caption = '序号'
      Position = 1
      SortType = stCustom
      Width = 29
    end
    object NxTextColumn4: TNxTextColumn
      Alignment = taCenter
      DefaultWidth = 105
      Header.Caption = '类别'
      Header.Alignment = taCenter
      Position = 2
      Width = 105
    end
    object NxTextColumn2: TNxTextColumn
      Alignment = taCenter
      DefaultWidth = 269
      Header.Caption = '                                      小说书名'
      Position = 3
      Width = 269
    end
    object NxTextColumn3: TNxTextColumn
      DefaultWidth = 53
      Header.Caption = '     字数'
      Position = 4
      SortType = stCustom
      Width = 53
    end
    object NxTextColumn5: TNxTextColumn
      Alignment = taCenter
      Header.Caption = '         作者'
      Position = 5
    end
    object NxTextColumn6: TNxTextColumn
      Alignment = taCenter
      Header.Caption = '     更新时间'
      Position = 6
    end
  end
  object Memo1: TMemo
    Left = 688
    Top = 8
    Width = 144
    Height = 321
    ScrollBars = ssBoth
    TabOrder = 0
  end
  object Memo2: TMemo
    Left = 822
    Top = 6
    Width = 152
    Height = 324
    ScrollBars = ssBoth
    TabOrder = 1
  end
  object WebBrowser1: TWebBrowser
    Left = 241
    Top = 501
    Width = 441
    Height = 482
    TabOrder = 2
  end
  object Button1: TButton
    Left = 136
    Top = 5
    Width = 110
    Height = 25
    Caption = '开始检索'
    Default = True
    TabOrder = 4
    OnClick = Button1Click
  end
  object pb1: TProgressBar
    Left = 8
    Top = 344
    Width = 665
    Height = 25
    TabOrder = 5
    Visible = False
  end
  object cbb1: TComboBox
    Left = 72
    Top = 8
    Width = 57
    ItemIndex = 0
    TabOrder = 6
    Text = '1'
    Items.Strings = (
      '1'
      '2'
      '3'
      '4'
      '5'
      '6'
      '7'
      '8'
      '9'
      '10')
  end
  object idhtp1: TIdHTTP
    Request.ContentType = 'text/html'
  end
  object pm1: TPopupMenu
    object C1: TMenuItem
      Caption = '下载小说'
      object XT1: TMenuItem
        Caption = 'TXT  格式'
        OnClick = XT1Click
      end
      object CHM1: TMenuItem
        Caption = 'CHM格式'
        OnClick = CHM1Click
      end
      object EPUB1: TMenuItem
        Caption = 'EPUB格式'
        OnClick = EPUB1Click
      end
    end
    object N1: TMenuItem
      Caption = '关于作者'
      OnClick = N1Click
    end
    object N2: TMenuItem
      Caption = '退出程序'
      OnClick = N2Click
    end
  end
  object IdAntiFreeze1: TIdAntiFreeze
  end
  object IdHTTP1: TIdHTTP
    OnWork = IdHTTP1Work
    OnWorkBegin = IdHTTP1WorkBegin
    OnWorkEnd = IdHTTP1WorkEnd
    Request.ContentType = 'text/html'
  end
end
)LAYOUT";
}

}  // namespace yl
