#include "pages/CPropertyDlg.h"
#include "widgets/CTemplateDialog.h"
#include "devices/CAlarmListDlg.h"
#include <QWidget>
