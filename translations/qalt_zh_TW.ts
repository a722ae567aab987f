<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="zh_TW">
<context>
    <name>CompareCommands</name>
    <message>
        <source>Written to the drive: %1.</source>
        <translation>已寫入驅動器：%1。</translation>
    </message>
    <message>
        <source>Comparing</source>
        <translation>比較中</translation>
    </message>
    <message>
        <source>Compare was cancelled.</source>
        <translation>已取消比較。</translation>
    </message>
    <message>
        <source>Write selected to drive</source>
        <translation>將勾選項目寫入驅動器</translation>
    </message>
    <message>
        <source>Write selected to drive was not started: the drive was connected again; compare again before writing.</source>
        <translation>未開始將勾選項目寫入驅動器：驅動器已重新連線，請先重新比較再寫入。</translation>
    </message>
    <message>
        <source>Write selected to drive was not started: the comparison was made again; check the rows again.</source>
        <translation>未開始將勾選項目寫入驅動器：比較已重新執行，請重新勾選各列。</translation>
    </message>
    <message>
        <source>Writing the selected parameters</source>
        <translation>正在寫入勾選的參數</translation>
    </message>
</context>
<context>
    <name>CoreText</name>
    <message>
        <source>Unknown error</source>
        <translation>未知的錯誤</translation>
    </message>
    <message>
        <source>Please restart the driver</source>
        <translation>請重新啟動驅動器</translation>
    </message>
    <message>
        <source>&apos;%1&apos; is not a valid integer value</source>
        <translation>「%1」不是有效的整數值</translation>
    </message>
    <message>
        <source>Cannot open port %1</source>
        <translation>無法開啟連接埠 %1</translation>
    </message>
    <message>
        <source>Port %1 is not open</source>
        <translation>連接埠 %1 尚未開啟</translation>
    </message>
    <message>
        <source>There is no parameter %1.</source>
        <translation>沒有參數 %1。</translation>
    </message>
    <message>
        <source>%1 is kept by the drive but shown on no sheet.</source>
        <translation>%1 由驅動器保存，但不顯示在任何參數頁上。</translation>
    </message>
    <message>
        <source>%1 is on sheet %2, which this drive model does not show.</source>
        <translation>%1 位於參數頁 %2，此驅動器機型不顯示該參數頁。</translation>
    </message>
    <message>
        <source>No parameter matches &quot;%1&quot; on the sheets this drive model shows.</source>
        <translation>此驅動器機型顯示的參數頁中，沒有符合「%1」的參數。</translation>
    </message>
    <message>
        <source>No parameter matches &quot;%1&quot;.</source>
        <translation>沒有符合「%1」的參數。</translation>
    </message>
    <message>
        <source>Out of range</source>
        <translation>不在允許範圍內</translation>
    </message>
    <message>
        <source>Cannot write &quot;%1&quot;: %2</source>
        <translation>無法寫入「%1」：%2</translation>
    </message>
    <message>
        <source>the file cannot be created</source>
        <translation>無法建立檔案</translation>
    </message>
    <message>
        <source>%1. %2 The write of %3 was under way and may have reached the drive.</source>
        <translation>%1。%2當時正在寫入 %3，該數值可能已寫入驅動器。</translation>
    </message>
    <message>
        <source>The drive did not confirm the write of %1 (value %2). The upload stopped there: the parameters before %1 were written, %1 and the ones after it were not.</source>
        <translation>驅動器未確認 %1 的寫入（數值 %2）。上傳已在此停止：%1 之前的參數已寫入，%1 及其後的參數未寫入。</translation>
    </message>
    <message>
        <source>The upload was stopped: no parameter was written.</source>
        <translation>上傳已停止：沒有寫入任何參數。</translation>
    </message>
    <message>
        <source>The upload was stopped: %1 parameter was written, the last of them %2. The drive now holds a mix of the file&apos;s values and its own.</source>
        <translation>上傳已停止：已寫入 %1 個參數，最後一個是 %2。驅動器現在同時保有檔案的數值與其原有的數值。</translation>
    </message>
    <message>
        <source>The upload was stopped: %1 parameters were written, the last of them %2. The drive now holds a mix of the file&apos;s values and its own.</source>
        <translation>上傳已停止：已寫入 %1 個參數，最後一個是 %2。驅動器現在同時保有檔案的數值與其原有的數值。</translation>
    </message>
    <message>
        <source>Cannot open the journal %1: %2</source>
        <translation>無法開啟日誌檔 %1：%2</translation>
    </message>
    <message>
        <source>Cannot write to the journal %1: %2</source>
        <translation>無法寫入日誌檔 %1：%2</translation>
    </message>
    <message>
        <source>The drive did not confirm the write of %1 (value %2).</source>
        <translation>驅動器未確認 %1 的寫入（數值 %2）。</translation>
    </message>
    <message>
        <source>%1 was not written: the drive now holds %2, not %3 as the comparison showed.</source>
        <translation>%1 未寫入：驅動器目前的數值是 %2，而不是比較時顯示的 %3。</translation>
    </message>
    <message>
        <source>The writes stopped there: no parameter was written.</source>
        <translation>寫入已在此停止：沒有寫入任何參數。</translation>
    </message>
    <message>
        <source>The writes stopped there: %1 was written, %2 and the ones after it were not.</source>
        <translation>寫入已在此停止：%1 已寫入，%2 及其後的參數未寫入。</translation>
    </message>
    <message>
        <source>The writes stopped there: %1 were written, %2 and the ones after it were not.</source>
        <translation>寫入已在此停止：%1 已寫入，%2 及其後的參數未寫入。</translation>
    </message>
    <message>
        <source>Cannot make the folder &quot;%1&quot; for the backup: %2. Nothing was written to the drive.</source>
        <translation>無法建立備份用的資料夾「%1」：%2。沒有任何數值寫入驅動器。</translation>
    </message>
    <message>
        <source>%1. Nothing was written to the drive.</source>
        <translation>%1。沒有任何數值寫入驅動器。</translation>
    </message>
    <message>
        <source>%1 Nothing was written to the drive.</source>
        <translation>%1沒有任何數值寫入驅動器。</translation>
    </message>
    <message>
        <source>%1. The writes still go to the drive; they are not journalled.</source>
        <translation>%1。數值仍會寫入驅動器，但不會記入日誌檔。</translation>
    </message>
    <message>
        <source>Add your user to the group &apos;%1&apos; (sudo usermod -aG %1 $USER), then log in again.</source>
        <translation>請將您的使用者加入群組「%1」（sudo usermod -aG %1 $USER），然後重新登入。</translation>
    </message>
    <message>
        <source>Cannot open port %1: %2</source>
        <translation>無法開啟連接埠 %1：%2</translation>
    </message>
    <message>
        <source>Serial port %1 lost: %2</source>
        <translation>序列埠 %1 已中斷：%2</translation>
    </message>
    <message>
        <source>%1 is not a network port: write tcp://HOST:PORT or rfc2217://HOST:PORT, with a port from 1 to 65535</source>
        <translation>%1 不是網路連接埠：請寫成 tcp://主機:埠號 或 rfc2217://主機:埠號，埠號為 1 到 65535</translation>
    </message>
    <message>
        <source>the server does not set the serial line (no RFC 2217 COM port control)</source>
        <translation>伺服器不設定序列線路（不支援 RFC 2217 COM 埠控制）</translation>
    </message>
    <message>
        <source>the server did not set its serial line to 9600 baud, 8 data bits, no parity, 1 stop bit</source>
        <translation>伺服器未將其序列線路設為 9600 鮑、8 個資料位元、無同位、1 個停止位元</translation>
    </message>
    <message>
        <source>monitor item %1</source>
        <translation>監控項目 %1</translation>
    </message>
    <message>
        <source>Drive not responding: no reply to the read of %1</source>
        <translation>驅動器沒有回應：讀取 %1 時沒有收到回覆</translation>
    </message>
    <message>
        <source>Nothing was written to %1: the value was chosen while another connection to a drive was open, and the drive answering now may be another one.</source>
        <translation>沒有寫入 %1：此數值是在先前另一個驅動器連線時選定的，現在回應的可能是另一台驅動器。</translation>
    </message>
    <message>
        <source>Stopped at the user&apos;s request</source>
        <translation>已依使用者要求停止</translation>
    </message>
    <message>
        <source>Unknown drive model: Pn000 = %1</source>
        <translation>未知的驅動器機型：Pn000 = %1</translation>
    </message>
    <message>
        <source>line %1, %2, %3</source>
        <translation>第 %1 行的記錄 %2 %3</translation>
    </message>
    <message>
        <source>comes after the %1 records a parameter file holds</source>
        <translation>位於參數檔可容納的 %1 筆記錄之後</translation>
    </message>
    <message>
        <source>is a second record of %1, after line %2</source>
        <translation>是 %1 的第二筆記錄，第一筆在第 %2 行</translation>
    </message>
    <message>
        <source>it holds no record</source>
        <translation>檔案中沒有任何記錄</translation>
    </message>
    <message>
        <source>%1 %2 (Max %3)</source>
        <translation>%1 %2（上限 %3）</translation>
    </message>
    <message>
        <source>%1 %2 (Min %3)</source>
        <translation>%1 %2（下限 %3）</translation>
    </message>
    <message>
        <source>%1, %2</source>
        <translation>%1、%2</translation>
    </message>
    <message>
        <source>With Pn904 %1, these values lie outside the limits it sets: %2.</source>
        <translation>Pn904 為 %1 時，下列數值超出其所設定的範圍：%2。</translation>
    </message>
    <message>
        <source>is longer than %1 characters</source>
        <translation>長度超過 %1 個字元</translation>
    </message>
    <message>
        <source>has a sheet digit (position 2) that is not a number</source>
        <translation>的參數頁位數（第 2 位）不是數字</translation>
    </message>
    <message>
        <source>has an index (positions 3 to 4) that is not a number</source>
        <translation>的序號（第 3 至 4 位）不是數字</translation>
    </message>
    <message>
        <source>has the value text &quot;%1&quot;, which is neither four hexadecimal digits nor &quot;None&quot;</source>
        <translation>的數值文字「%1」既不是四位十六進位數字，也不是「None」</translation>
    </message>
    <message>
        <source>names %1, which the drive lacks</source>
        <translation>指定的 %1 是驅動器沒有的參數</translation>
    </message>
    <message>
        <source>Parameter file &quot;%1&quot; not loaded: %2. Nothing was stored or written.</source>
        <translation>未載入參數檔「%1」：%2。沒有保存或寫入任何數值。</translation>
    </message>
    <message>
        <source>it is a folder</source>
        <translation>這是資料夾</translation>
    </message>
    <message>
        <source>it does not exist</source>
        <translation>檔案不存在</translation>
    </message>
    <message>
        <source>it cannot be opened: %1</source>
        <translation>無法開啟檔案：%1</translation>
    </message>
    <message>
        <source>it cannot be opened</source>
        <translation>無法開啟檔案</translation>
    </message>
    <message>
        <source>it cannot be read</source>
        <translation>無法讀取檔案</translation>
    </message>
    <message>
        <source>%1 has no value: it was never read from the drive. No file was written.</source>
        <translation>%1 沒有數值：從未自驅動器讀取。未寫入任何檔案。</translation>
    </message>
    <message>
        <source>%1 was read as &apos;%2&apos;, which a parameter file cannot hold. No file was written; save again.</source>
        <translation>%1 讀到的是「%2」，參數檔無法保存此值。未寫入任何檔案，請重新儲存。</translation>
    </message>
    <message>
        <source>%1 holds a value the drive has not confirmed (an entry it refused, a value of a file not uploaded, or a value read before the drive was connected again, which may be another drive). No file was written.</source>
        <translation>%1 的數值未經驅動器確認（驅動器拒絕的輸入、尚未上傳的檔案數值，或在重新連線前讀取的數值，而現在連線的可能是另一台驅動器）。未寫入任何檔案。</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1：%2</translation>
    </message>
    <message>
        <source>%1 %2</source>
        <translation>%1%2</translation>
    </message>
    <message>
        <source>%1. %2</source>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>Motor</source>
        <translation>馬達</translation>
    </message>
    <message>
        <source>Pulse</source>
        <translation>脈波</translation>
    </message>
    <message>
        <source>Advance</source>
        <translation>進階</translation>
    </message>
    <message>
        <source>Speed</source>
        <translation>轉速</translation>
    </message>
    <message>
        <source>Current</source>
        <translation>電流</translation>
    </message>
    <message>
        <source>Speed command</source>
        <translation>速度命令</translation>
    </message>
    <message>
        <source>Torque command</source>
        <translation>轉矩命令</translation>
    </message>
    <message>
        <source>Position feedback</source>
        <translation>位置回授</translation>
    </message>
    <message>
        <source>Position command without gear</source>
        <translation>位置命令（電子齒輪前）</translation>
    </message>
    <message>
        <source>Position command with gear</source>
        <translation>位置命令（電子齒輪後）</translation>
    </message>
    <message>
        <source>Position command frequency</source>
        <translation>位置命令頻率</translation>
    </message>
    <message>
        <source>Position error</source>
        <translation>位置誤差</translation>
    </message>
    <message>
        <source>Load</source>
        <translation>負載</translation>
    </message>
    <message>
        <source>Encoder pulse</source>
        <translation>編碼器脈波</translation>
    </message>
    <message>
        <source>BUSV</source>
        <translation>DC Bus 電壓</translation>
    </message>
    <message>
        <source>Electrical angle of rotor</source>
        <translation>轉子電氣角</translation>
    </message>
    <message>
        <source>Degree</source>
        <translation>度</translation>
    </message>
    <message>
        <source>Item</source>
        <translation>項目</translation>
    </message>
    <message>
        <source>Value</source>
        <translation>數值</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>單位</translation>
    </message>
    <message>
        <source>Serial port lost</source>
        <translation>序列埠已中斷</translation>
    </message>
    <message>
        <source>%1 has no record for %2: a file to be edited must hold all 311 parameters that Save writes.</source>
        <translation>%1 沒有 %2 的記錄：要編輯的檔案必須包含「儲存」寫入的全部 311 個參數。</translation>
    </message>
    <message>
        <source>%1 parameter was not written: the file holds no value for it, so the drive keeps its own.</source>
        <translation>有 %1 個參數未寫入：檔案沒有它的數值，因此驅動器保留原有的數值。</translation>
    </message>
    <message>
        <source>%1 parameters were not written: the file holds no value for them, so the drive keeps its own.</source>
        <translation>有 %1 個參數未寫入：檔案沒有它們的數值，因此驅動器保留原有的數值。</translation>
    </message>
    <message>
        <source>Nothing was written: the file was chosen while another connection to a drive was open, and the drive answering now may be another one.</source>
        <translation>未寫入任何數值：選擇檔案時開啟的是另一個驅動器連線，現在回應的驅動器可能是另一台。</translation>
    </message>
    <message>
        <source>it sent more than %1 characters while one request waited for its answer, more than a serial line carries: %2</source>
        <translation>在一個請求等候回覆期間傳來超過 %1 個字元，多於序列線路所能傳送：%2</translation>
    </message>
    <message>
        <source>the server sent a Telnet subnegotiation of more than %1 bytes that does not end: IAC SB %2 %3</source>
        <translation>伺服器傳來超過 %1 位元組且未結束的 Telnet 子協商：IAC SB %2 %3</translation>
    </message>
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Saving</source>
        <translation>儲存中</translation>
    </message>
    <message>
        <source>Upload the file anyway? Cancel writes nothing.</source>
        <translation>仍要上傳此檔案嗎？選擇取消則不寫入任何數值。</translation>
    </message>
    <message>
        <source>Save was cancelled. No file was written.</source>
        <translation>已取消儲存，未寫入任何檔案。</translation>
    </message>
    <message>
        <source>The file will hold the values read from the drive before.</source>
        <translation>檔案將保存先前從驅動器讀取的數值。</translation>
    </message>
    <message>
        <source>Uploading</source>
        <translation>上傳中</translation>
    </message>
    <message>
        <source>The file was not uploaded: the drive is not connected now. Nothing was written; open the file again once the drive is back.</source>
        <translation>檔案未上傳：驅動器目前未連線。未寫入任何數值；驅動器恢復連線後請再次開啟檔案。</translation>
    </message>
    <message>
        <source>The file was not uploaded: the drive was connected again while the file was chosen, and the drive answering now may be another one. Nothing was written; open the file again for this drive.</source>
        <translation>檔案未上傳：選擇檔案期間驅動器重新連線，現在回應的驅動器可能是另一台。未寫入任何數值；請為此驅動器再次開啟檔案。</translation>
    </message>
</context>
<context>
    <name>FindCommands</name>
    <message>
        <source>Find</source>
        <translation>尋找</translation>
    </message>
    <message>
        <source>Find: </source>
        <translation>尋找：</translation>
    </message>
    <message>
        <source>Pn312, or part of a description</source>
        <translation>Pn312，或說明的一部分</translation>
    </message>
    <message>
        <source>Parameter &gt; Settings shows the sheets to search.</source>
        <translation>請先以「參數 &gt; 設定」顯示要搜尋的參數頁。</translation>
    </message>
</context>
<context>
    <name>GridEditing</name>
    <message>
        <source>Writing to the drive</source>
        <translation>正在寫入驅動器</translation>
    </message>
    <message>
        <source>%1 was not accepted by the drive</source>
        <translation>驅動器未接受 %1</translation>
    </message>
    <message>
        <source>A new Pn904 changes no other value: enter these again within the new limits, or they are marked where shown.</source>
        <translation>新的 Pn904 不會變更其他數值：請在新範圍內重新輸入這些數值，否則它們在顯示處會被標示。</translation>
    </message>
    <message>
        <source>Outside the limits that follow Pn904: enter it again</source>
        <translation>超出隨 Pn904 而定的範圍：請重新輸入</translation>
    </message>
    <message>
        <source>The drive&apos;s reply is not a value</source>
        <translation>驅動器的回覆不是數值</translation>
    </message>
    <message>
        <source>Not yet accepted by the drive</source>
        <translation>驅動器尚未接受</translation>
    </message>
    <message>
        <source>Takes effect after the drive restarts</source>
        <translation>驅動器重新啟動後生效</translation>
    </message>
    <message>
        <source>Changed since the file was saved</source>
        <translation>自檔案儲存後已變更</translation>
    </message>
    <message>
        <source>Not written: %1. The drive holds another value than when the entry was made, so the entry was dropped and the drive&apos;s value is shown; enter it again if it is still wanted.</source>
        <translation>未寫入：%1。驅動器目前的數值與輸入時不同，因此已捨棄此輸入並顯示驅動器的數值；如仍需要請重新輸入。</translation>
    </message>
    <message>
        <source>%1 was not changed: the value shown was read before the drive was connected again, and the drive answering now may be another one. Read the sheet again (F5), then enter the value.</source>
        <translation>%1 未變更：顯示的數值是在驅動器重新連線之前讀取的，現在回應的驅動器可能是另一台。請先重新讀取此頁（F5），再輸入數值。</translation>
    </message>
</context>
<context>
    <name>HistoryCommands</name>
    <message>
        <source>Nothing to undo.</source>
        <translation>沒有可復原的動作。</translation>
    </message>
    <message>
        <source>%1 cannot be undone: its earlier value is not known.</source>
        <translation>無法復原 %1：不知道其先前的數值。</translation>
    </message>
    <message>
        <source>%1 set back to %2.</source>
        <translation>%1 已改回 %2。</translation>
    </message>
    <message>
        <source>Nothing to redo.</source>
        <translation>沒有可重做的動作。</translation>
    </message>
    <message>
        <source>%1 set again to %2.</source>
        <translation>%1 已再次設為 %2。</translation>
    </message>
    <message>
        <source>Undoing %1</source>
        <translation>正在復原 %1</translation>
    </message>
    <message>
        <source>Redoing %1</source>
        <translation>正在重做 %1</translation>
    </message>
    <message>
        <source>%1 was not accepted by the drive</source>
        <translation>驅動器未接受 %1</translation>
    </message>
    <message>
        <source>1 change takes effect after a restart</source>
        <translation>1 項變更在重新啟動後生效</translation>
    </message>
    <message>
        <source>%1 changes take effect after a restart</source>
        <translation>%1 項變更在重新啟動後生效</translation>
    </message>
    <message>
        <source>These changes take effect after the drive restarts:</source>
        <translation>以下變更在驅動器重新啟動後生效：</translation>
    </message>
    <message>
        <source>Restart the drive, then choose Parameter &gt; Drive restarted.</source>
        <translation>請重新啟動驅動器，然後選擇「參數 &gt; 驅動器已重新啟動」。</translation>
    </message>
    <message>
        <source>%1 was not written: the drive now holds %2, not %3 as after the change.</source>
        <translation>%1 未寫入：驅動器目前的數值是 %2，而不是變更後的 %3。</translation>
    </message>
</context>
<context>
    <name>MonitorCommands</name>
    <message>
        <source>No monitor samples to plot yet.</source>
        <translation>尚無可繪製的監控取樣。</translation>
    </message>
    <message>
        <source>PNG images (*.png)</source>
        <translation>PNG 圖片 (*.png)</translation>
    </message>
    <message>
        <source>No monitor samples to export yet.</source>
        <translation>尚無可匯出的監控取樣。</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 檔案 (*.csv)</translation>
    </message>
    <message>
        <source>the picture cannot be made</source>
        <translation>無法產生圖片</translation>
    </message>
</context>
<context>
    <name>ParameterCommands</name>
    <message>
        <source>Reading the drive&apos;s settings</source>
        <translation>正在讀取驅動器設定</translation>
    </message>
    <message>
        <source>Reading the sheet</source>
        <translation>讀取參數頁</translation>
    </message>
    <message>
        <source>Reading %1</source>
        <translation>正在讀取 %1</translation>
    </message>
    <message>
        <source>Reading %1 again</source>
        <translation>正在重新讀取 %1</translation>
    </message>
</context>
<context>
    <name>ReportCommands</name>
    <message>
        <source>Reading the report</source>
        <translation>正在讀取報告</translation>
    </message>
</context>
<context>
    <name>qalt::ConnectionWatch</name>
    <message>
        <source> — lost, reconnecting...</source>
        <translation> — 連線中斷，重新連線中...</translation>
    </message>
    <message>
        <source> — not answering</source>
        <translation> — 無回應</translation>
    </message>
    <message>
        <source>Not connected</source>
        <translation>未連線</translation>
    </message>
    <message>
        <source>Disconnecting</source>
        <translation>正在中斷連線</translation>
    </message>
    <message>
        <source>Reconnecting to %1</source>
        <translation>正在重新連線至 %1</translation>
    </message>
</context>
<context>
    <name>qalt::DriveJob</name>
    <message>
        <source>Polling the monitor</source>
        <translation>監控輪詢中</translation>
    </message>
</context>
<context>
    <name>qalt::HistoryDock</name>
    <message>
        <source>History</source>
        <translation>寫入記錄</translation>
    </message>
    <message>
        <source>Time</source>
        <translation>時間</translation>
    </message>
    <message>
        <source>Parameter</source>
        <translation>參數</translation>
    </message>
    <message>
        <source>Name</source>
        <translation>名稱</translation>
    </message>
    <message>
        <source>Before</source>
        <translation>變更前</translation>
    </message>
    <message>
        <source>After</source>
        <translation>變更後</translation>
    </message>
    <message>
        <source>Unit</source>
        <translation>單位</translation>
    </message>
    <message>
        <source>Result</source>
        <translation>結果</translation>
    </message>
    <message>
        <source>Cause</source>
        <translation>原因</translation>
    </message>
    <message>
        <source>Export CSV...</source>
        <translation>匯出 CSV...</translation>
    </message>
    <message>
        <source>accepted</source>
        <translation>已接受</translation>
    </message>
    <message>
        <source>refused</source>
        <translation>被拒絕</translation>
    </message>
    <message>
        <source>No writes to export yet.</source>
        <translation>尚無可匯出的寫入記錄。</translation>
    </message>
    <message>
        <source>CSV files (*.csv)</source>
        <translation>CSV 檔案 (*.csv)</translation>
    </message>
</context>
<context>
    <name>qalt::PortChoice</name>
    <message>
        <source>Demo drive</source>
        <translation>模擬驅動器</translation>
    </message>
</context>
<context>
    <name>qalt::ProgressForm</name>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Downloading Parameters...</source>
        <translation>正在下載參數...</translation>
    </message>
    <message>
        <source>Uploading Parameters...</source>
        <translation>正在上傳參數...</translation>
    </message>
</context>
<context>
    <name>qalt::QtUserDialogs</name>
    <message>
        <source>&amp;Reload</source>
        <translation>重新載入(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Overwrite</source>
        <translation>覆寫(&amp;O)</translation>
    </message>
</context>
<context>
    <name>qalt::TCommForm</name>
    <message>
        <source>COM</source>
        <translation>COM</translation>
    </message>
    <message>
        <source>Cancel</source>
        <translation>取消</translation>
    </message>
    <message>
        <source>Exit</source>
        <translation>結束</translation>
    </message>
    <message>
        <source>Connect</source>
        <translation>連線</translation>
    </message>
    <message>
        <source>Select ComPort</source>
        <translation>選擇通訊埠</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>確定</translation>
    </message>
    <message>
        <source>Connecting</source>
        <translation>連線中</translation>
    </message>
    <message>
        <source>The drive on %1 answers the probe but not a read of who it is (Pn000, Pn901): no connection was made.</source>
        <translation>%1 上的驅動器回應了探測，但未回應身分讀取（Pn000、Pn901）：未建立連線。</translation>
    </message>
    <message>
        <source>Connection time out</source>
        <translation>連線逾時</translation>
    </message>
    <message>
        <source>Find drive</source>
        <translation>尋找驅動器</translation>
    </message>
    <message>
        <source>There is no serial port to look for a drive on.</source>
        <translation>沒有可尋找驅動器的序列埠。</translation>
    </message>
    <message>
        <source>%1: looking...</source>
        <translation>%1：尋找中...</translation>
    </message>
    <message>
        <source>Stop search</source>
        <translation>停止尋找</translation>
    </message>
    <message>
        <source>%1: drive Pn000 %2, Pn901 %3</source>
        <translation>%1：驅動器 Pn000 %2、Pn901 %3</translation>
    </message>
    <message>
        <source>%1: answers the probe but not a read of Pn000 and Pn901</source>
        <translation>%1：回應了探測，但未回應 Pn000 與 Pn901 的讀取</translation>
    </message>
    <message>
        <source>%1: no answer</source>
        <translation>%1：無回應</translation>
    </message>
    <message>
        <source>%1: stopped</source>
        <translation>%1：已停止</translation>
    </message>
    <message>
        <source>No drive answered on any of these ports:</source>
        <translation>以下各埠都沒有驅動器回應：</translation>
    </message>
    <message>
        <source>%1 — Pn000 %2, Pn901 %3</source>
        <translation>%1 — Pn000 %2、Pn901 %3</translation>
    </message>
    <message>
        <source>A drive answered on each of these ports. Which one do you connect to?</source>
        <translation>以下每個埠都有驅動器回應。要連線到哪一個？</translation>
    </message>
    <message>
        <source>Edit a File without a Drive...</source>
        <translation>不連接驅動器編輯檔案...</translation>
    </message>
    <message>
        <source>There is no serial port but the connected one (%1) to look for a drive on.</source>
        <translation>除已連接的 %1 外，沒有可尋找驅動器的序列埠。</translation>
    </message>
    <message>
        <source>%1: connected now, not asked (drive Pn000 %2, Pn901 %3)</source>
        <translation>%1：目前已連接，未詢問（驅動器 Pn000 %2、Pn901 %3）</translation>
    </message>
    <message>
        <source>%1 — Pn000 %2, Pn901 %3, connected now</source>
        <translation>%1 — Pn000 %2、Pn901 %3，目前已連接</translation>
    </message>
    <message>
        <source>Which drive do you work with? The first is the one connected now; another one ends that connection.</source>
        <translation>要使用哪一台驅動器？第一台是目前已連接的；選擇其他驅動器會結束該連線。</translation>
    </message>
</context>
<context>
    <name>qalt::TCompareForm</name>
    <message>
        <source>Compare with File</source>
        <translation>與檔案比較</translation>
    </message>
    <message>
        <source>Filter by number or text</source>
        <translation>依編號或文字篩選</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>Write selected to drive</source>
        <translation>將勾選項目寫入驅動器</translation>
    </message>
    <message>
        <source>The drive was connected again; compare again before writing.</source>
        <translation>驅動器已重新連線，請先重新比較再寫入。</translation>
    </message>
    <message>
        <source>Drive</source>
        <translation>驅動器</translation>
    </message>
    <message>
        <source>File</source>
        <translation>檔案</translation>
    </message>
    <message>
        <source>Write %1 selected to drive</source>
        <translation>將勾選的 %1 項寫入驅動器</translation>
    </message>
    <message>
        <source>%1 of %2 compared parameters differ between the drive and %3; %4 checked.</source>
        <translation>比較的 %2 個參數中，有 %1 個在驅動器與 %3 之間不同；已勾選 %4 個。</translation>
    </message>
    <message>
        <source> %1 of them hidden by the filter, and not written.</source>
        <translation>其中 %1 個被篩選隱藏，不會寫入。</translation>
    </message>
    <message>
        <source>The drive holds the values of %1: %2 parameter compared, none differs.</source>
        <translation>驅動器的數值與 %1 相同：比較了 %2 個參數，沒有差異。</translation>
    </message>
    <message>
        <source>The drive holds the values of %1: %2 parameters compared, none differs.</source>
        <translation>驅動器的數值與 %1 相同：比較了 %2 個參數，沒有差異。</translation>
    </message>
    <message>
        <source>Compare Files</source>
        <translation>比較檔案</translation>
    </message>
    <message>
        <source>%1 of %2 compared parameters differ between %3 and %4.</source>
        <translation>比較的 %2 個參數中，有 %1 個在 %3 與 %4 之間不同。</translation>
    </message>
    <message>
        <source>%1 and %2 hold the same values: %3 parameter compared.</source>
        <translation>%1 與 %2 的數值相同：已比較 %3 個參數。</translation>
    </message>
    <message>
        <source>%1 and %2 hold the same values: %3 parameters compared.</source>
        <translation>%1 與 %2 的數值相同：已比較 %3 個參數。</translation>
    </message>
</context>
<context>
    <name>qalt::TFileEditForm</name>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>Save &amp;As...</source>
        <translation>另存新檔(&amp;A)...</translation>
    </message>
    <message>
        <source>Compare with &amp;Drive</source>
        <translation>與驅動器比較(&amp;D)</translation>
    </message>
    <message>
        <source>&amp;Close</source>
        <translation>關閉(&amp;C)</translation>
    </message>
    <message>
        <source>%1 has changes that are not saved. Save them?</source>
        <translation>%1 有尚未儲存的變更。要儲存嗎？</translation>
    </message>
    <message>
        <source>No file</source>
        <translation>沒有檔案</translation>
    </message>
    <message>
        <source>%1[*] - parameter file, no drive</source>
        <translation>%1[*] - 參數檔案，未連接驅動器</translation>
    </message>
    <message>
        <source>Saved %1</source>
        <translation>已儲存 %1</translation>
    </message>
    <message>
        <source>%1 was changed on disk since this window read or saved it.</source>
        <translation>自此視窗讀取或儲存 %1 之後，磁碟上的檔案已被變更。</translation>
    </message>
    <message>
        <source>%1 is no longer on disk, or cannot be read.</source>
        <translation>%1 已不在磁碟上，或無法讀取。</translation>
    </message>
    <message>
        <source>Reload it from disk and lose the changes made here, overwrite it with the values of this window, or cancel?</source>
        <translation>要從磁碟重新載入（此處的變更將遺失）、以此視窗的數值覆寫，還是取消？</translation>
    </message>
    <message>
        <source>Reload it from disk, overwrite it with the values of this window, or cancel?</source>
        <translation>要從磁碟重新載入、以此視窗的數值覆寫，還是取消？</translation>
    </message>
    <message>
        <source>Save %1 first: Compare with Drive compares the file as saved.</source>
        <translation>請先儲存 %1：「與驅動器比較」比較的是已儲存的檔案。</translation>
    </message>
</context>
<context>
    <name>qalt::TMainForm</name>
    <message>
        <source>&amp;File</source>
        <translation>檔案(&amp;F)</translation>
    </message>
    <message>
        <source>&amp;Open</source>
        <translation>開啟(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Save</source>
        <translation>儲存(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Compare with File...</source>
        <translation>與檔案比較(&amp;C)...</translation>
    </message>
    <message>
        <source>&amp;Back up the drive before Open</source>
        <translation>開啟前先備份驅動器(&amp;B)</translation>
    </message>
    <message>
        <source>Co&amp;nnect...</source>
        <translation>連線(&amp;N)...</translation>
    </message>
    <message>
        <source>&amp;Disconnect</source>
        <translation>中斷連線(&amp;D)</translation>
    </message>
    <message>
        <source>E&amp;xit</source>
        <translation>結束(&amp;X)</translation>
    </message>
    <message>
        <source>&amp;Edit</source>
        <translation>編輯(&amp;E)</translation>
    </message>
    <message>
        <source>&amp;Undo</source>
        <translation>復原(&amp;U)</translation>
    </message>
    <message>
        <source>&amp;Redo</source>
        <translation>重做(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Parameter</source>
        <translation>參數(&amp;P)</translation>
    </message>
    <message>
        <source>&amp;Settings</source>
        <translation>設定(&amp;S)</translation>
    </message>
    <message>
        <source>&amp;Find...</source>
        <translation>尋找(&amp;F)...</translation>
    </message>
    <message>
        <source>Drive &amp;restarted</source>
        <translation>驅動器已重新啟動(&amp;R)</translation>
    </message>
    <message>
        <source>&amp;Monitor</source>
        <translation>監控(&amp;M)</translation>
    </message>
    <message>
        <source>&amp;Online Monitor</source>
        <translation>線上監控(&amp;O)</translation>
    </message>
    <message>
        <source>&amp;Export CSV...</source>
        <translation>匯出 CSV(&amp;E)...</translation>
    </message>
    <message>
        <source>Sample as &amp;fast as the line allows</source>
        <translation>以線路允許的最快速度取樣(&amp;F)</translation>
    </message>
    <message>
        <source>P&amp;lot</source>
        <translation>圖表(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Save image...</source>
        <translation>儲存圖片(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;View</source>
        <translation>檢視(&amp;V)</translation>
    </message>
    <message>
        <source>&amp;History</source>
        <translation>寫入記錄(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;Language</source>
        <translation>語言(&amp;L)</translation>
    </message>
    <message>
        <source>&amp;Help</source>
        <translation>說明(&amp;H)</translation>
    </message>
    <message>
        <source>&amp;About</source>
        <translation>關於(&amp;A)</translation>
    </message>
    <message>
        <source>Busy: %1. %2 was not started; try again when it ends.</source>
        <translation>忙碌中：%1。未開始「%2」，請待其結束後再試。</translation>
    </message>
    <message>
        <source>%1 was not started: the drive is not answering; reconnecting.</source>
        <translation>未開始「%1」：驅動器無回應，重新連線中。</translation>
    </message>
    <message>
        <source>%1 was not started: no drive is connected; File &gt; Connect... chooses one.</source>
        <translation>未開始「%1」：未連線任何驅動器，請以「檔案 &gt; 連線...」選擇。</translation>
    </message>
    <message>
        <source>Ver %1</source>
        <translation>版本 %1</translation>
    </message>
    <message>
        <source>Reconnected</source>
        <translation>已重新連線</translation>
    </message>
    <message>
        <source>Another drive answered on %1: Pn000 %2, Pn901 %3.</source>
        <translation>%1 上回應的是另一台驅動器：Pn000 %2，Pn901 %3。</translation>
    </message>
    <message>
        <source>Read Sheet &amp;Again</source>
        <translation>再次讀取參數頁(&amp;A)</translation>
    </message>
    <message>
        <source>Text Documents (*.qalt)|*.qalt</source>
        <translation>參數檔 (*.qalt)|*.qalt</translation>
    </message>
    <message>
        <source>&amp;Report...</source>
        <translation>報告(&amp;R)...</translation>
    </message>
    <message>
        <source>&amp;Edit File...</source>
        <translation>編輯檔案(&amp;E)...</translation>
    </message>
    <message>
        <source>Compare &amp;Files...</source>
        <translation>比較檔案(&amp;F)...</translation>
    </message>
    <message>
        <source>%1 is open: its window&apos;s File &gt; Compare with Drive compares it with this drive.</source>
        <translation>%1 已開啟：在其視窗中選擇「檔案 &gt; 與驅動器比較」即可與此驅動器比較。</translation>
    </message>
    <message>
        <source>Compare with File</source>
        <translation>與檔案比較</translation>
    </message>
    <message>
        <source>%1 was not started: the drive was connected again meanwhile and may be another one; choose it again.</source>
        <translation>%1 未開始：期間驅動器已重新連線，可能是另一台；請再選擇一次。</translation>
    </message>
</context>
<context>
    <name>qalt::TReadpmForm</name>
    <message>
        <source>Reading...</source>
        <translation>讀取中...</translation>
    </message>
</context>
<context>
    <name>qalt::TReportForm</name>
    <message>
        <source>PDF documents (*.pdf)</source>
        <translation>PDF 文件 (*.pdf)</translation>
    </message>
    <message>
        <source>Commissioning report</source>
        <translation>調機報告</translation>
    </message>
    <message>
        <source>The report could not be printed: the printer did not start.</source>
        <translation>無法列印報告：印表機沒有啟動。</translation>
    </message>
    <message>
        <source>A note for the report (optional)</source>
        <translation>報告的備註（可省略）</translation>
    </message>
    <message>
        <source>&amp;Save PDF...</source>
        <translation>儲存 PDF(&amp;S)...</translation>
    </message>
    <message>
        <source>&amp;Print...</source>
        <translation>列印(&amp;P)...</translation>
    </message>
    <message>
        <source>Close</source>
        <translation>關閉</translation>
    </message>
    <message>
        <source>The drive on %1, model %2: %3 parameters on %4 sheets; changes made over this connection: %5.</source>
        <translation>%1 上的驅動器，型號 %2：%4 個分頁共 %3 個參數；此連線所做的變更：%5 項。</translation>
    </message>
    <message>
        <source>Some values were not confirmed by this drive; the report marks them.</source>
        <translation>有些數值未經此驅動器確認；報告中已標示。</translation>
    </message>
    <message>
        <source>Some values lie outside the limits that follow Pn904; the report marks and lists them.</source>
        <translation>有些數值超出隨 Pn904 而定的範圍；報告中已標示並列出。</translation>
    </message>
</context>
<context>
    <name>qalt::TrendPlot</name>
    <message>
        <source>%1 s</source>
        <comment>the readout&apos;s time, in seconds before the latest sample</comment>
        <translation>%1 秒</translation>
    </message>
    <message>
        <source>10 s</source>
        <translation>10 秒</translation>
    </message>
    <message>
        <source>60 s</source>
        <translation>60 秒</translation>
    </message>
    <message>
        <source>5 min</source>
        <translation>5 分鐘</translation>
    </message>
    <message>
        <source>All samples</source>
        <translation>全部樣本</translation>
    </message>
    <message>
        <source>How far back the plot reaches</source>
        <translation>曲線圖往回顯示的時間長度</translation>
    </message>
    <message>
        <source>Window:</source>
        <translation>時間範圍：</translation>
    </message>
    <message>
        <source>Fit each trace</source>
        <translation>各曲線獨立刻度</translation>
    </message>
    <message>
        <source>Give every trace a scale of its own, so small and large quantities can be read side by side</source>
        <translation>每條曲線使用各自的刻度，讓數值大小差異很大的量可以並列判讀</translation>
    </message>
    <message>
        <source>Freeze the plot; polling goes on (key P). Paused, drag across the plot to zoom in time; a double click returns to live.</source>
        <translation>凍結曲線圖，監視仍繼續讀取（按鍵 P）。暫停時，在圖上拖曳可放大一段時間；按兩下回到即時顯示。</translation>
    </message>
    <message>
        <source>Resume plot</source>
        <translation>繼續曲線圖</translation>
    </message>
    <message>
        <source>Pause plot</source>
        <translation>暫停曲線圖</translation>
    </message>
</context>
<context>
    <name>qalt::TrendView</name>
    <message>
        <source>s before the latest sample</source>
        <translation>距最新樣本的秒數</translation>
    </message>
</context>
</TS>
