import QtQml
QtObject { objectName: "custom" }
