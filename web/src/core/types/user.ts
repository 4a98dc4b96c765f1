import type { Timestamp } from '../store';
import { UserRole, type BadgeType, type CommitmentLevel, type Domain, type ExecutorType } from '../vocabulary.generated';

export { UserRole };

/** A time as stored: a timestamp, an object with a `seconds` count, or an ISO-8601 text. */
export type StoredTime = Timestamp | { seconds: number; nanoseconds?: number } | string;

/** One administrator warning on a profile. */
export interface UserWarning {
  message: string;
  timestamp: StoredTime;
}

/**
 * One account's document in `users` (document id = account id), plus `id` when held in memory.
 * Optional fields may be missing: a missing list reads as empty, a missing number as 0 (`level` as 1).
 */
export interface UserProfile {
  id: string;
  displayName: string;
  email: string;
  /** Empty (missing, null or "") until a role is chosen; guests keep it empty. */
  role?: UserRole | '' | null;
  isAnonymous?: boolean;
  avatarUrl?: string;
  xp?: number;
  level?: number;
  badges?: BadgeType[];
  lastActiveAt?: StoredTime;
  createdAt?: StoredTime;
  /** ISO texts, one per display-name or username change. */
  profileUpdateTimestamps?: string[];
  lastProfileUpdate?: string;
  username?: string;
  keywords?: string[];
  executorType?: ExecutorType;
  domains?: Domain[];
  commitment?: CommitmentLevel;
  availability?: number;
  portfolioUrl?: string;
  hasCompletedExecutorOnboarding?: boolean;
  bio?: string;
  isAdmin?: boolean;
  fcmToken?: string;
  /** The person's switch for system notifications; absent means on. */
  systemNotificationsEnabled?: boolean;
  isBanned?: boolean;
  banReason?: string;
  bannedAt?: StoredTime;
  warnings?: UserWarning[];
  isRestricted?: boolean;
  restrictions?: string[];
  restrictedAt?: StoredTime;
  flags?: number;
}

/** The stored fields of a profile, without the in-memory `id`. */
export type UserProfileData = Omit<UserProfile, 'id'>;
