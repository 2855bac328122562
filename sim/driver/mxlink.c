/* mxlink.sys: the control device "\\.\mxlink" of the T7 as a kernel driver that holds no rule
 * of the mouse. Every open, close and control call on it is handed, as it arrives, to a user-mode
 * host (VirtualT7.exe) that keeps one exchange call pending on the second device
 * "\\.\mxlinkhost": the driver completes that call with the caller's request, the host answers
 * with its next exchange call, and the driver completes the caller's request with the answer.
 * Without a host every call on "\\.\mxlink" fails at once, as if no mouse were there. The host
 * also shows and hides the name "\\.\mxlink" (MXLINK_HOST_SHOW, input u32 1 or 0), so that
 * opening it fails while the mouse or its driver is away, as on a machine without them (Wine
 * does not fail an open for the status a driver gives it).
 *
 * Host exchange (control code MXLINK_HOST_EXCHANGE, buffered): the input is the answer to the
 * last request (empty on the first call), the output the next request. All fields u32,
 * little-endian.
 *   request: id, major function (0 open, 2 close, 14 control), requesting process id,
 *            file token, control code, input length, output length, then the input bytes.
 *   answer:  id, status (an NTSTATUS, 0 for success), output length, then the output bytes.
 */
#include <ntddk.h>

#define MXLINK_HOST_EXCHANGE CTL_CODE(FILE_DEVICE_UNKNOWN, 0x980, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define MXLINK_HOST_SHOW CTL_CODE(FILE_DEVICE_UNKNOWN, 0x981, METHOD_BUFFERED, FILE_ANY_ACCESS)
#define REQUEST_HEADER 28
#define ANSWER_HEADER 12
#define MAX_DATA 4096

enum { DEVICE_CLIENT = 1, DEVICE_HOST = 2 };

typedef struct {
  int role;
} DEVICE_EXTENSION;

static DEVICE_OBJECT *client_device;
static DEVICE_OBJECT *host_device;
static KMUTEX lock;
static LIST_ENTRY waiting;  /* client requests not yet handed to the host */
static LIST_ENTRY handed;   /* client requests handed over, waiting for the answer */
static IRP *host_call;      /* the host's pending exchange call */
static LONG host_opens;
static ULONG next_id = 1;
static BOOLEAN client_link;  /* whether "\\??\\mxlink" names the client device */

static const WCHAR client_device_name[] = L"\\Device\\mxlink";
static const WCHAR client_link_name[] = L"\\??\\mxlink";

/* A client request keeps its id and the id of the process that made it (read while its own
 * dispatch runs: Wine has no IoGetRequestorProcessId, and its PsGetCurrentProcessId names the
 * caller only then). */
static ULONG irp_id(IRP *irp) { return (ULONG)(ULONG_PTR)irp->Tail.Overlay.DriverContext[0]; }
static ULONG irp_process(IRP *irp) { return (ULONG)(ULONG_PTR)irp->Tail.Overlay.DriverContext[1]; }

static void put32(UCHAR *p, ULONG v) {
  p[0] = (UCHAR)v;
  p[1] = (UCHAR)(v >> 8);
  p[2] = (UCHAR)(v >> 16);
  p[3] = (UCHAR)(v >> 24);
}

static ULONG get32(const UCHAR *p) {
  return (ULONG)p[0] | (ULONG)p[1] << 8 | (ULONG)p[2] << 16 | (ULONG)p[3] << 24;
}

static void acquire(void) { KeWaitForSingleObject(&lock, Executive, KernelMode, FALSE, NULL); }
static void release(void) { KeReleaseMutex(&lock, FALSE); }

static NTSTATUS finish(IRP *irp, NTSTATUS status, ULONG_PTR information) {
  irp->IoStatus.Status = status;
  irp->IoStatus.Information = information;
  IoCompleteRequest(irp, IO_NO_INCREMENT);
  return status;
}

static ULONG input_length(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  return stack->MajorFunction == IRP_MJ_DEVICE_CONTROL
             ? stack->Parameters.DeviceIoControl.InputBufferLength : 0;
}

static ULONG output_length(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  return stack->MajorFunction == IRP_MJ_DEVICE_CONTROL
             ? stack->Parameters.DeviceIoControl.OutputBufferLength : 0;
}

/* Writes the client request into the host's exchange call and completes it. Lock held. */
static void hand_over(IRP *client) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(client);
  IRP *host = host_call;
  UCHAR *out = host->AssociatedIrp.SystemBuffer;
  ULONG in = input_length(client);
  host_call = NULL;
  IoSetCancelRoutine(host, NULL);
  put32(out, irp_id(client));
  put32(out + 4, stack->MajorFunction);
  put32(out + 8, irp_process(client));
  put32(out + 12, (ULONG)(ULONG_PTR)stack->FileObject);
  put32(out + 16, stack->MajorFunction == IRP_MJ_DEVICE_CONTROL
                      ? stack->Parameters.DeviceIoControl.IoControlCode : 0);
  put32(out + 20, in);
  put32(out + 24, output_length(client));
  if (in) RtlCopyMemory(out + REQUEST_HEADER, client->AssociatedIrp.SystemBuffer, in);
  InsertTailList(&handed, &client->Tail.Overlay.ListEntry);
  finish(host, STATUS_SUCCESS, REQUEST_HEADER + in);
}

static void pump(void) {
  while (host_call && !IsListEmpty(&waiting)) {
    LIST_ENTRY *entry = RemoveHeadList(&waiting);
    hand_over(CONTAINING_RECORD(entry, IRP, Tail.Overlay.ListEntry));
  }
}

/* Fails every client request that no host will answer. Lock held. */
static void fail_all(LIST_ENTRY *list) {
  while (!IsListEmpty(list)) {
    IRP *irp = CONTAINING_RECORD(RemoveHeadList(list), IRP, Tail.Overlay.ListEntry);
    IoSetCancelRoutine(irp, NULL);
    finish(irp, STATUS_DEVICE_NOT_CONNECTED, 0);
  }
}

static void NTAPI cancel_client(DEVICE_OBJECT *device, IRP *irp) {
  (void)device;
  IoReleaseCancelSpinLock(irp->CancelIrql);
  acquire();
  RemoveEntryList(&irp->Tail.Overlay.ListEntry);
  release();
  finish(irp, STATUS_CANCELLED, 0);
}

static void NTAPI cancel_host(DEVICE_OBJECT *device, IRP *irp) {
  (void)device;
  IoReleaseCancelSpinLock(irp->CancelIrql);
  acquire();
  if (host_call == irp) host_call = NULL;
  release();
  finish(irp, STATUS_CANCELLED, 0);
}

static NTSTATUS client_call(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  if (stack->MajorFunction == IRP_MJ_CLEANUP) return finish(irp, STATUS_SUCCESS, 0);
  if (input_length(irp) > MAX_DATA || output_length(irp) > MAX_DATA) {
    return finish(irp, STATUS_INVALID_PARAMETER, 0);
  }
  acquire();
  if (host_opens == 0) {
    release();
    /* A close always succeeds; anything else finds no mouse. */
    return finish(irp, stack->MajorFunction == IRP_MJ_CLOSE ? STATUS_SUCCESS
                                                           : STATUS_NO_SUCH_DEVICE, 0);
  }
  irp->Tail.Overlay.DriverContext[0] = (PVOID)(ULONG_PTR)next_id++;
  irp->Tail.Overlay.DriverContext[1] = PsGetCurrentProcessId();
  IoMarkIrpPending(irp);
  InsertTailList(&waiting, &irp->Tail.Overlay.ListEntry);
  IoSetCancelRoutine(irp, cancel_client);
  if (irp->Cancel && IoSetCancelRoutine(irp, NULL)) {
    /* Cancelled before the routine was in place: nobody else completes it. */
    RemoveEntryList(&irp->Tail.Overlay.ListEntry);
    finish(irp, STATUS_CANCELLED, 0);
  }
  pump();
  release();
  return STATUS_PENDING;
}

/* Completes the client request the answer names. Lock held. */
static void deliver_answer(const UCHAR *answer, ULONG length) {
  ULONG id, status, out;
  LIST_ENTRY *entry;
  if (length < ANSWER_HEADER) return;
  id = get32(answer);
  status = get32(answer + 4);
  out = get32(answer + 8);
  if (out > length - ANSWER_HEADER) return;
  for (entry = handed.Flink; entry != &handed; entry = entry->Flink) {
    IRP *client = CONTAINING_RECORD(entry, IRP, Tail.Overlay.ListEntry);
    if (irp_id(client) != id) continue;
    RemoveEntryList(entry);
    IoSetCancelRoutine(client, NULL);
    if (out > output_length(client)) out = output_length(client);
    if (status != STATUS_SUCCESS) out = 0;
    if (out) RtlCopyMemory(client->AssociatedIrp.SystemBuffer, answer + ANSWER_HEADER, out);
    finish(client, (NTSTATUS)status, out);
    return;
  }
}

/* Lock held. */
static NTSTATUS show_client(BOOLEAN show) {
  UNICODE_STRING device_name, link_name;
  NTSTATUS status = STATUS_SUCCESS;
  if (show == client_link) return status;
  RtlInitUnicodeString(&device_name, client_device_name);
  RtlInitUnicodeString(&link_name, client_link_name);
  status = show ? IoCreateSymbolicLink(&link_name, &device_name) : IoDeleteSymbolicLink(&link_name);
  if (NT_SUCCESS(status)) client_link = show;
  return status;
}

static NTSTATUS host_show(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  NTSTATUS status;
  if (stack->Parameters.DeviceIoControl.InputBufferLength != 4) {
    return finish(irp, STATUS_INVALID_PARAMETER, 0);
  }
  acquire();
  status = show_client(get32(irp->AssociatedIrp.SystemBuffer) != 0);
  release();
  return finish(irp, status, 0);
}

static NTSTATUS host_exchange(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  if (stack->Parameters.DeviceIoControl.IoControlCode == MXLINK_HOST_SHOW) return host_show(irp);
  if (stack->Parameters.DeviceIoControl.IoControlCode != MXLINK_HOST_EXCHANGE ||
      stack->Parameters.DeviceIoControl.OutputBufferLength < REQUEST_HEADER + MAX_DATA) {
    return finish(irp, STATUS_INVALID_DEVICE_REQUEST, 0);
  }
  acquire();
  deliver_answer(irp->AssociatedIrp.SystemBuffer, stack->Parameters.DeviceIoControl.InputBufferLength);
  if (host_call) {  /* one host at a time: the newer call replaces an older one */
    IRP *old = host_call;
    host_call = NULL;
    IoSetCancelRoutine(old, NULL);
    finish(old, STATUS_CANCELLED, 0);
  }
  IoMarkIrpPending(irp);
  host_call = irp;
  IoSetCancelRoutine(irp, cancel_host);
  if (irp->Cancel && IoSetCancelRoutine(irp, NULL)) {
    host_call = NULL;
    finish(irp, STATUS_CANCELLED, 0);
  }
  pump();
  release();
  return STATUS_PENDING;
}

static NTSTATUS host_call_dispatch(IRP *irp) {
  IO_STACK_LOCATION *stack = IoGetCurrentIrpStackLocation(irp);
  switch (stack->MajorFunction) {
    case IRP_MJ_CREATE:
      InterlockedIncrement(&host_opens);
      return finish(irp, STATUS_SUCCESS, 0);
    case IRP_MJ_CLOSE:
      acquire();
      if (InterlockedDecrement(&host_opens) == 0) {
        fail_all(&waiting);
        fail_all(&handed);
      }
      release();
      return finish(irp, STATUS_SUCCESS, 0);
    case IRP_MJ_DEVICE_CONTROL:
      return host_exchange(irp);
    default:
      return finish(irp, STATUS_SUCCESS, 0);
  }
}

static NTSTATUS NTAPI dispatch(DEVICE_OBJECT *device, IRP *irp) {
  DEVICE_EXTENSION *extension = device->DeviceExtension;
  return extension->role == DEVICE_HOST ? host_call_dispatch(irp) : client_call(irp);
}

static NTSTATUS make_device(DRIVER_OBJECT *driver, const WCHAR *name, const WCHAR *link, int role,
                            DEVICE_OBJECT **device) {
  UNICODE_STRING device_name, link_name;
  NTSTATUS status;
  RtlInitUnicodeString(&device_name, name);
  RtlInitUnicodeString(&link_name, link);
  status = IoCreateDevice(driver, sizeof(DEVICE_EXTENSION), &device_name, FILE_DEVICE_UNKNOWN, 0,
                          FALSE, device);
  if (!NT_SUCCESS(status)) return status;
  ((DEVICE_EXTENSION *)(*device)->DeviceExtension)->role = role;
  (*device)->Flags |= DO_BUFFERED_IO;
  status = IoCreateSymbolicLink(&link_name, &device_name);
  if (!NT_SUCCESS(status)) {
    IoDeleteDevice(*device);
    *device = NULL;
  }
  return status;
}

static void remove_device(DEVICE_OBJECT **device, const WCHAR *link) {
  UNICODE_STRING link_name;
  if (!*device) return;
  RtlInitUnicodeString(&link_name, link);
  IoDeleteSymbolicLink(&link_name);
  IoDeleteDevice(*device);
  *device = NULL;
}

static void NTAPI unload(DRIVER_OBJECT *driver) {
  (void)driver;
  acquire();
  fail_all(&waiting);
  fail_all(&handed);
  if (host_call) {
    IRP *irp = host_call;
    host_call = NULL;
    IoSetCancelRoutine(irp, NULL);
    finish(irp, STATUS_CANCELLED, 0);
  }
  show_client(FALSE);
  release();
  if (client_device) IoDeleteDevice(client_device);
  client_device = NULL;
  remove_device(&host_device, L"\\??\\mxlinkhost");
}

NTSTATUS NTAPI DriverEntry(DRIVER_OBJECT *driver, UNICODE_STRING *registry) {
  NTSTATUS status;
  (void)registry;
  KeInitializeMutex(&lock, 0);
  InitializeListHead(&waiting);
  InitializeListHead(&handed);
  driver->MajorFunction[IRP_MJ_CREATE] = dispatch;
  driver->MajorFunction[IRP_MJ_CLOSE] = dispatch;
  driver->MajorFunction[IRP_MJ_CLEANUP] = dispatch;
  driver->MajorFunction[IRP_MJ_DEVICE_CONTROL] = dispatch;
  driver->DriverUnload = unload;
  status = make_device(driver, client_device_name, client_link_name, DEVICE_CLIENT, &client_device);
  if (!NT_SUCCESS(status)) return status;
  client_link = TRUE;
  status = make_device(driver, L"\\Device\\mxlinkhost", L"\\??\\mxlinkhost", DEVICE_HOST,
                       &host_device);
  if (!NT_SUCCESS(status)) {
    remove_device(&client_device, client_link_name);
    client_link = FALSE;
  }
  return status;
}
