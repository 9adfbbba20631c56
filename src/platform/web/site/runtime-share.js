// Sharing: the share sheet or the clipboard, downloads, and links opened in a new tab.
(function (W) {
  'use strict';
  // ------------------------------------------------------------ share and links
  var shareResults = [];
  function shareDone(request, outcome, target) {
    shareResults.push({request: request, outcome: outcome, target: target});
  }
  // The oldest answer of the share sheet not yet handed to C++, or null.
  W.takeShare = function () {
    return shareResults.length ? shareResults.shift() : null;
  };
  function copy(text) {
    if (navigator.clipboard && navigator.clipboard.writeText) return navigator.clipboard.writeText(text);
    return new Promise(function (resolve, reject) {
      var ta = document.createElement('textarea');
      ta.value = text;
      ta.setAttribute('readonly', '');
      ta.style.position = 'fixed';
      ta.style.opacity = '0';
      document.body.appendChild(ta);
      ta.select();
      var ok = false;
      try {
        ok = document.execCommand('copy');
      } catch (e) {
        ok = false;
      }
      document.body.removeChild(ta);
      if (ok) resolve();
      else reject(new Error('the browser refused to copy'));
    });
  }
  W.share = function (request, subject, text) {
    var content = subject && text ? subject + '\n' + text : subject || text;
    function toClipboard() {
      copy(content).then(function () {
        W.log(0, 'Copied to the clipboard: ' + subject);
        shareDone(request, 1, 'clipboard');
      }, function (e) {
        W.log(1, 'Could not copy to the clipboard: ' + (e && e.message ? e.message : e));
        shareDone(request, 2, 'clipboard');
      });
    }
    if (navigator.share) {
      navigator.share({title: subject, text: content}).then(function () {
        shareDone(request, 1, 'share sheet');
      }, function (e) {
        if (e && e.name === 'AbortError') shareDone(request, 2, 'share sheet');
        else toClipboard();  // not allowed here (no recent tap, or the data): the clipboard still works
      });
    } else {
      toClipboard();
    }
  };
  // A text handed to the player as a file download (the Facts screen's export); true once it has started.
  W.download = function (fileName, text) {
    try {
      var url = URL.createObjectURL(new Blob([text], {type: 'text/csv;charset=utf-8'}));
      var a = document.createElement('a');
      a.href = url;
      a.download = fileName;
      a.style.display = 'none';
      document.body.appendChild(a);
      a.click();
      document.body.removeChild(a);
      setTimeout(function () {
        URL.revokeObjectURL(url);
      }, 1000);
      W.log(0, 'Downloading ' + fileName);
      return true;
    } catch (e) {
      W.log(1, 'Could not download ' + fileName + ': ' + (e && e.message ? e.message : e));
      return false;
    }
  };
  W.openUrl = function (url) {
    window.open(url, '_blank', 'noopener');
  };
})(SumfallWeb);
