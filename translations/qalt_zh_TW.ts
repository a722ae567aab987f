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
</context>
<context>
    <name>FileCommands</name>
    <message>
        <source>Saving</source>
        <translation>儲存中</translation>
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
</context>
<context>
    <name>qalt::TReadpmForm</name>
    <message>
        <source>Reading...</source>
        <translation>讀取中...</translation>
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
